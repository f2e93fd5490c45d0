/*
 * Drives an excavator in a scene built here and reads back joint angles, flags and zone objects.
 * Input goes in through the component's static flags, which outlive a scene, so the fixture clears
 * them around each test. Motion tests raise a flag, run a known number of frames and compare
 * degrees. The pick and drop test puts the bucket into one trigger zone after another and waits
 * out the timed steps after a drop. A separate test at the end turns ObjectRotation about its
 * chosen axes.
 */
#include <gtest/gtest.h>

#include <string>

#include "legacy/excavator.h"
#include "legacy/object_rotation.h"
#include "platform/media/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/runtime_fixture.h"

namespace {

constexpr float kRate = 60;  // degrees a second: one degree a frame

// The excavator on a kinematic body; its bucket's collider meets the task zones. The boom and
// the stick turn about their own Y axis, which the rig lays horizontal.
class LegacyExcavator : public gw::test::RuntimeTest {
 protected:
  // The single frame lets the component start before a test raises a flag: a new excavator puts
  // flags left set back to false as it starts, and a test's own flag would go with them.
  void SetUp() override {
    RuntimeTest::SetUp();
    clearFlags();
    start([this](gw::Scene& s) { build(s); });
    rt().frame();
  }
  void TearDown() override {
    clearFlags();
    RuntimeTest::TearDown();
  }
  static void clearFlags() {
    excavator::down = excavator::up = excavator::inn = excavator::outt = excavator::right =
        excavator::left = excavator::bucketin = excavator::bucketout = false;
  }

  void build(gw::Scene& s) {
    gw::GameObject& root = s.createObject("Excavator");
    auto& body = root.addComponent<gw::Rigidbody>();
    body.setKinematic(true);
    body.setUseGravity(false);
    gw::GameObject& turn = s.createObject("Body", &root);
    turn.transform().setLocalEulerAngles({0, 45, 0});
    gw::GameObject& boom = s.createObject("Boom", &turn);
    boom.transform().setLocalEulerAngles({0, 0, 90});
    gw::GameObject& stick = s.createObject("Stick", &boom);
    gw::GameObject& bucketObj = s.createObject("Bucket", &stick);
    bucketObj.transform().setPosition({0, 0, 0});
    bucketObj.addComponent<gw::BoxCollider>();
    // Tests reach these by index, in order of creation: child 0 is the pile, 1 the load that marks
    // a full bucket, 2 the pouring.
    s.createObject("Pile", &bucketObj);
    s.createObject("Load", &bucketObj).setActive(false);
    s.createObject("Pouring", &bucketObj).setActive(false);
    bucketObj.addComponent<gw::Animator>().setEnabled(false);
    buttons_ = &s.createObject("Buttons");
    ex_ = &root.addComponent<excavator>();
    ex_->movingspeed = kRate;
    ex_->bucketmove = kRate;
    ex_->body = &turn.transform();
    ex_->upperarm = &boom.transform();
    ex_->lowerarm = &stick.transform();
    ex_->bucket = &bucketObj.transform();
    ex_->excavtorbtns = buttons_;
    float x = 20;
    for (const char* name :
         {"sand1pick", "sand1drop", "sand2pick", "sand2drop", "sand3pick", "sand3drop"}) {
      gw::GameObject& z = s.createObject(name);
      z.transform().setPosition({x, 0, 0});
      x += 20;
      auto& c = z.addComponent<gw::BoxCollider>();
      c.setTrigger(true);
      const bool drop = std::string(name).ends_with("drop");
      s.createObject(drop ? "Pile" : "Marker", &z).setActive(false);
      // A drop zone has its pile as child 0 and its marker as child 1; a pick zone has just a
      // marker, as child 0.
      if (drop) s.createObject("Marker", &z).setActive(false);
      // Just the first pick zone can be entered at the start; the others wait for an earlier step
      // to enable their collider.
      c.setEnabled(std::string(name) == "sand1pick");
    }
  }

  gw::GameObject& zone(const char* name) { return *scene().find(std::string("/") + name); }
  gw::GameObject& bucketObject() { return ex_->bucket->gameObject(); }
  bool loaded() { return bucketObject().child(1).activeSelf(); }
  float bodyTurn() { return ex_->body->localEulerAngles().y; }
  // Moves the whole machine so that its bucket stands in the zone.
  void reach(const char* name) {
    // The root has to move but the bucket has to land on the zone, so the bucket's distance from
    // the root is taken off. A bucket 3 ahead of its root sends the root to 17 for a zone at 20.
    gw::Vec3 offset = ex_->bucket->position() - ex_->transform().position();
    ex_->transform().setPosition(zone(name).transform().position() - offset);
    rt().frame();
  }
  void away() {
    ex_->transform().setPosition({0, 0, -50});
    rt().frame();
  }

  excavator* ex_ = nullptr;
  gw::GameObject* buttons_ = nullptr;
};

TEST_F(LegacyExcavator, TheBodyTurnsBetweenItsLimits) {
  excavator::left = true;
  // From 45 to 6.26 takes about 39 frames at one degree each, so 60 frames run into the limit. The
  // tolerance of 1.1 covers one step past it.
  rt().runFrames(60);
  EXPECT_NEAR(bodyTurn(), 6.26f, 1.1f);
  EXPECT_FALSE(excavator::left);
  // The left flag is cleared before the motion: set again, it does not move the body.
  excavator::left = true;
  const float atLimit = bodyTurn();
  rt().frame();
  EXPECT_FLOAT_EQ(bodyTurn(), atLimit);
  excavator::right = true;
  rt().frame();
  EXPECT_GT(bodyTurn(), atLimit);
  rt().runFrames(200);
  EXPECT_NEAR(bodyTurn(), 128.4f, 1.1f);
  EXPECT_FALSE(excavator::right);
}

TEST_F(LegacyExcavator, ALoadedBucketStopsTheTurnAtNinetyAndTheBoomAtItsLimit) {
  bucketObject().child(1).setActive(true);
  excavator::right = true;
  rt().runFrames(120);
  EXPECT_NEAR(bodyTurn(), 90, 1.1f);
  EXPECT_FALSE(excavator::right);
  excavator::down = true;
  rt().runFrames(200);
  EXPECT_FALSE(excavator::down);
  // This compares a quaternion component of the world rotation, not degrees. It depends on the
  // body's turn as well, so the body is brought to 90 first.
  EXPECT_LE(ex_->upperarm->rotation().x, -0.5438f + 0.02f);
  // Dumped, both limits lift.
  bucketObject().child(1).setActive(false);
  excavator::right = excavator::down = true;
  const float turn = bodyTurn();
  rt().frame();
  EXPECT_GT(bodyTurn(), turn);
  EXPECT_TRUE(excavator::down);
}

TEST_F(LegacyExcavator, TheStickAndTheBucketTurnAtTheirRates) {
  const gw::Quat stick = ex_->lowerarm->localRotation();
  excavator::inn = excavator::bucketout = true;
  rt().runFrames(30);
  EXPECT_NEAR(ex_->lowerarm->localEulerAngles().y, 30, 0.1f);
  // Minus 30 degrees reads as 330, since the angle comes back in the range from 0 to 360.
  EXPECT_NEAR(ex_->bucket->localEulerAngles().y, 330, 0.1f);
  excavator::inn = false;
  excavator::outt = true;
  rt().runFrames(30);
  EXPECT_NEAR(ex_->lowerarm->localRotation().w, stick.w, 1e-4f);
}

TEST_F(LegacyExcavator, ThreeRoundsOfPickAndDrop) {
  reach("sand1pick");
  EXPECT_FALSE(zone("sand1pick").activeSelf());
  EXPECT_TRUE(loaded());
  EXPECT_TRUE(zone("sand1drop").require<gw::BoxCollider>().enabled());
  EXPECT_TRUE(zone("sand1drop").child(1).activeSelf());

  for (int round = 1; round <= 2; ++round) {
    const std::string drop = "sand" + std::to_string(round) + "drop";
    const std::string nextPick = "sand" + std::to_string(round + 1) + "pick";
    excavator::up = excavator::bucketin = true;
    reach(drop.c_str());
    EXPECT_FALSE(buttons_->activeSelf()) << round;
    EXPECT_FALSE(loaded());
    EXPECT_FALSE(excavator::up || excavator::bucketin);
    EXPECT_TRUE(bucketObject().require<gw::Animator>().enabled());
    EXPECT_FALSE(zone(drop.c_str()).require<gw::BoxCollider>().enabled());
    // The bucket leaves the zone, so what follows must come from elapsed time alone. About 2.05
    // seconds after the drop the pouring is on, by 5.05 the pile has replaced it, and by 7.05 the
    // buttons are back and the next pick zone is open. The extra 0.05 is three frames of slack.
    away();
    rt().runFor(2.05);
    EXPECT_TRUE(bucketObject().child(2).activeSelf()) << round;
    rt().runFor(3);
    EXPECT_TRUE(zone(drop.c_str()).child(0).activeSelf()) << round;
    EXPECT_FALSE(bucketObject().child(2).activeSelf());
    EXPECT_FALSE(buttons_->activeSelf());
    rt().runFor(2);
    EXPECT_TRUE(buttons_->activeSelf()) << round;
    EXPECT_FALSE(bucketObject().require<gw::Animator>().enabled());
    EXPECT_TRUE(zone(nextPick.c_str()).require<gw::BoxCollider>().enabled()) << round;
    EXPECT_TRUE(zone(nextPick.c_str()).child(0).activeSelf());
    reach(nextPick.c_str());
    EXPECT_TRUE(loaded()) << round;
  }

  excavator::bucketin = true;
  reach("sand3drop");
  EXPECT_TRUE(zone("sand3drop").child(0).activeSelf());
  EXPECT_FALSE(zone("sand3drop").child(1).activeSelf());
  EXPECT_FALSE(loaded());
  EXPECT_TRUE(excavator::bucketin);  // the third drop leaves the flags
  rt().runFor(2.05);
  EXPECT_FALSE(buttons_->activeSelf());
  EXPECT_FALSE(excavator::bucketin);
}

TEST_F(LegacyExcavator, ZoneNamesMatchExactly) {
  // The renamed zone keeps its enabled collider and the bucket does stand in it, so the name alone
  // keeps the load away.
  zone("sand1pick").setName("sand1pick (1)");
  reach("sand1pick (1)");
  EXPECT_FALSE(loaded());
  EXPECT_TRUE(zone("sand1pick (1)").activeSelf());
}

TEST_F(LegacyExcavator, ButtonsHoldTheirFlag) {
  ex_->Down(1);
  ex_->BucketIn(1);
  EXPECT_TRUE(excavator::down && excavator::bucketin);
  ex_->Down(0);
  EXPECT_FALSE(excavator::down);
  EXPECT_TRUE(excavator::bucketin);
}

// A button held as its scene ended was never let go (the scene took it away), so its shared flag
// outlives the scene: the next excavator starts at rest all the same.
TEST_F(LegacyExcavator, AFlagLeftSetByTheLastSceneDoesNotMoveTheNextExcavator) {
  excavator::right = excavator::up = true;
  // The base class is called directly because this fixture's own TearDown and SetUp would clear
  // the flags. build then replaces ex_ and buttons_, which belonged to the scene just ended.
  RuntimeTest::TearDown();
  RuntimeTest::SetUp();
  start([this](gw::Scene& s) { build(s); });
  const gw::Quat boom = ex_->upperarm->localRotation();
  rt().runFrames(10);
  EXPECT_FALSE(excavator::right || excavator::up);
  EXPECT_NEAR(bodyTurn(), 45, 1e-3f);
  EXPECT_EQ(ex_->upperarm->localRotation(), boom);
}

class Rotation : public gw::test::RuntimeTest {};

TEST_F(Rotation, TurnsAboutEachChosenAxisAndNotAtAllWithNone) {
  ObjectRotation* both = nullptr;
  ObjectRotation* none = nullptr;
  start([&](gw::Scene& s) {
    both = &s.createObject("Both").addComponent<ObjectRotation>();
    both->speed = 60;
    both->x = both->z = true;
    none = &s.createObject("None").addComponent<ObjectRotation>();
    none->speed = 60;
  });
  rt().runFrames(10);
  gw::Quat expected;
  // At 60 a second each frame adds one degree about X and then one about Z. The steps are repeated
  // one by one because these turns do not commute.
  for (int i = 0; i < 10; ++i)
    expected = expected * gw::Quat::euler({1, 0, 0}) * gw::Quat::euler({0, 0, 1});
  const gw::Quat got = both->transform().localRotation();
  // q and -q are the same rotation, so the absolute value of the dot product is held against 1.
  EXPECT_NEAR(
      std::abs(got.x * expected.x + got.y * expected.y + got.z * expected.z + got.w * expected.w),
      1, 1e-5f);
  EXPECT_EQ(none->transform().localRotation(), gw::Quat{});
  EXPECT_EQ(ObjectRotation::Instance.tryGet(), none);
}

}  // namespace
