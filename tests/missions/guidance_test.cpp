/*
 * Drives five small mission scripts inside a started level and checks what each leaves behind in
 * the scene. Most tests call startPlaying, build the objects a script needs, set it off, then read
 * transforms, components and the scene error count. The instruction zone is set off by a delivered
 * trigger event, the checkpoints by a truck that really drives through them, and the arrow and the
 * component remover simply by letting time run. The block release is called by its operation name,
 * and one checkpoint test needs no level because it looks at loading alone.
 */
#include <filesystem>
#include <optional>

#include "missions/arrow.h"
#include "missions/box_managment.h"
#include "missions/check_points.h"
#include "missions/instruction_trigger.h"
#include "missions/mission_test.h"
#include "missions/remove_components.h"
#include "platform/media/animator.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/media/material.h"
#include "platform/scene_loader.h"

namespace {

using gw::test::MissionTest;

class GuidanceTest : public MissionTest {};

// Counts the physics steps of its object.
class StepCounter : public gw::Component {
 public:
  // Arrow sits on the same object, so this count tells how often it has advanced, however many
  // physics steps a frame holds.
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};

TEST_F(GuidanceTest, InstructionTriggerPlacesTheVehicleAndLowersItsMachineOnly) {
  auto& s = startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  auto& animator = player().addComponent<gw::Animator>();
  animator.addParameter("down", gw::AnimatorParameterKind::Bool);
  auto& zone = addZone<InstructionTrigger>("Instruction");
  gw::GameObject& spot = object("Spot");
  spot.transform().setPosition({12, 0, -4});
  spot.transform().setEulerAngles({0, 180, 0});
  zone.vehicalPosition = &spot.transform();
  // The body must be moving before the entry, or the zero-speed check below would pass even if the
  // script left the velocity alone.
  player().require<gw::Rigidbody>().setVelocity({0, 0, 8});
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  EXPECT_FLOAT_EQ(playerDrag(), 1);
  EXPECT_NEAR(player().transform().position().x, 12, 1e-4);
  EXPECT_NEAR(player().transform().position().z, -4, 1e-4);
  EXPECT_NEAR(player().transform().eulerAngles().y, 180, 1e-3);
  // A sum of squares is zero only when all three components are, so one exact comparison covers
  // every axis.
  const gw::Vec3 v = player().require<gw::Rigidbody>().velocity();
  EXPECT_EQ(v.x * v.x + v.y * v.y + v.z * v.z, 0);  // from rest, not sliding on
  EXPECT_TRUE(animator.getBool("down"));
  EXPECT_TRUE(playerController().engineRunning());
  EXPECT_TRUE(s.rccCanvas->activeSelf());
  EXPECT_TRUE(s.rccCamera->activeSelf());
  EXPECT_FALSE(s.excevatorCanvas->activeSelf());
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(GuidanceTest, ArrowShowsItsStartOffsetFirstThenAdvancesEveryPhysicsStep) {
  startPlaying(Modes::roadConstructionMode, 3);
  auto& material = scene().addAsset<gw::Material>("ArrowMaterial");
  gw::GameObject& sign = object("Arrow");
  auto& arrow = sign.addComponent<Arrow>();
  auto& counter = sign.addComponent<StepCounter>();
  arrow.arrowMat = &material;
  arrow.arrowSpeed = 0.25f;
  arrow.i = 0.5f;

  // The formulas below use n - 1, so at least one physics step must have run; before that the
  // material has not yet been given the start offset.
  ASSERT_TRUE(runUntil([&] { return counter.steps >= 1; }, 1));
  for (int frame = 0; frame < 30; ++frame) {
    // A frame may run no physics step, one or several, so the expected values follow the step
    // count and not the frame number.
    const int n = counter.steps;
    SCOPED_TRACE(n);
    // The material shows the value from before the latest advance. After step 1 it shows 0.5 while
    // i is already 0.75; after step 3 it shows 1.0 while i is 1.25.
    EXPECT_FLOAT_EQ(material.mainTextureOffset().x, 0.5f + 0.25f * static_cast<float>(n - 1));
    EXPECT_FLOAT_EQ(material.mainTextureOffset().y, 0);
    EXPECT_FLOAT_EQ(arrow.i, 0.5f + 0.25f * static_cast<float>(n));
    rt().frame();
  }
  arrow.setEnabled(false);
  // Read after disabling and compared a second later, so a script that kept stepping would show a
  // different offset.
  const float stopped = material.mainTextureOffset().x;
  rt().runFor(1);
  EXPECT_FLOAT_EQ(material.mainTextureOffset().x, stopped);
}

TEST_F(GuidanceTest, DrivingThroughCheckpointsSoundsOnceEachAndArmsTheNext) {
  startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  gw::GameObject& truck = player();
  truck.setTag("Player");
  // The zones are entered by real contact here, so the truck needs both a collider and the tag;
  // enter() is not used.
  truck.addComponent<gw::BoxCollider>().setSize({2, 1.5f, 4});
  auto& clip = scene().addAsset<gw::AudioClip>("Ding");
  // The clip is short so that it ends before the truck covers the 10 units to the next checkpoint.
  // A sound still playing there would merge two plays into one in the count below.
  clip.setLength(0.1f);
  auto& sound = object("CheckpointSound").addComponent<gw::AudioSource>();
  sound.setPlayOnAwake(false);
  sound.setClip(&clip);
  level().gameMaster->cpSound = &sound;

  const gw::Vec3 start = truck.transform().position();
  CheckPoints* cps[3];
  for (int k = 0; k < 3; ++k) {
    cps[k] = &addZone<CheckPoints>("Cp" + std::to_string(k),
                                   start + gw::Vec3{0, 0, 10.0f * static_cast<float>(k + 1)});
    if (k > 0) {
      // Later checkpoints start inactive, so the truck can set them off only if the one before has
      // switched them on.
      cps[k]->gameObject().setActive(false);
      cps[k - 1]->nextCp = &cps[k]->gameObject();
    }
  }
  cps[2]->end = true;

  vehicles().setDriveInput(gw::DriveInput{1, 0, 0, false});
  int plays = 0;
  bool wasPlaying = false;
  std::optional<int> playsWhenSecondShown, playsWhenThirdShown;
  // The drive ends 10 units past the last checkpoint. The limit of 20 on the clock makes a truck
  // that gets stuck fail the expectations instead of looping forever.
  while (truck.transform().position().z < start.z + 40 && now() < 20) {
    rt().frame();
    const bool playing = sound.isPlaying();
    // Counts changes from silent to playing, so a clip that lasts several frames counts once.
    if (playing && !wasPlaying) ++plays;
    wasPlaying = playing;
    // The play count is updated first, so a frame in which the sound starts and the next
    // checkpoint appears together records 1 and not 0. The optional keeps the first sighting and
    // ignores later frames.
    if (!playsWhenSecondShown && cps[1]->gameObject().activeSelf()) playsWhenSecondShown = plays;
    if (!playsWhenThirdShown && cps[2]->gameObject().activeSelf()) playsWhenThirdShown = plays;
  }
  EXPECT_EQ(plays, 3);
  // An optional that was never filled does not equal 1, so a checkpoint that never appeared fails
  // here too.
  EXPECT_EQ(playsWhenSecondShown, 1);
  EXPECT_EQ(playsWhenThirdShown, 2);
  for (CheckPoints* cp : cps)
    EXPECT_FALSE(cp->gameObject().activeSelf());
  EXPECT_EQ(sceneErrors(), 0u);
}

// The last checkpoint of a chain has no next one, and the scene check must not ask for it; a
// checkpoint that does go on without one is still a scene error when it is passed.
TEST(CheckPointsCheck, OnlyACheckpointThatGoesOnNeedsItsNextOne) {
  gw::SceneLoader loader(std::filesystem::path(GW_SOURCE_DIR) / "assets",
                         gw::LoadChecks{gw::LoadChecks::Required::Placed});
  const char* last = R"({"objects": [{"name": "Cp", "components": [
      {"type": "BoxCollider", "isTrigger": true}, {"type": "CheckPoints", "end": true}]}]})";
  // Any load error fails the test, each with its own message, not just one about the next
  // checkpoint.
  for (const gw::LoadError& e : loader.loadText(last, "scene.json", "scene", -1).errors)
    ADD_FAILURE() << e.toString();
}

TEST_F(GuidanceTest, ACheckpointThatGoesOnWithoutItsNextOneIsASceneError) {
  startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  gw::GameObject& truck = player();
  truck.setTag("Player");
  truck.addComponent<gw::BoxCollider>().setSize({2, 1.5f, 4});
  auto& sound = object("CheckpointSound").addComponent<gw::AudioSource>();
  sound.setPlayOnAwake(false);
  level().gameMaster->cpSound = &sound;
  // Neither end nor nextCp is set, which makes this a checkpoint that goes on to nothing.
  auto& cp = addZone<CheckPoints>("Cp", truck.transform().position() + gw::Vec3{0, 0, 10});
  vehicles().setDriveInput(gw::DriveInput{1, 0, 0, false});
  // Stops at the first error, or at 10 on the clock if the truck never gets there.
  while (sceneErrors() == 0 && now() < 10)
    rt().frame();
  EXPECT_EQ(sceneErrors(), 1u);
  EXPECT_TRUE(cp.gameObject().activeSelf()) << "the step stops where the reference is missing";
}

TEST_F(GuidanceTest, RemoveComponentsTakesTheBodyThenTheMeshCollider) {
  struct Case {
    const char* name;
    bool body, meshCollider;
    std::optional<double> bodyGoneAt, colliderGoneAt;
  };
  // Times are seconds after the piece has started, and nullopt means there is nothing to remove.
  // With both parts the collider goes at 2.5 + 2.5 = 5, but without a body it goes at 2.5, so a
  // missing body costs no wait.
  const Case cases[] = {
      {"both", true, true, 2.5, 5.0},
      {"body only", true, false, 2.5, std::nullopt},
      {"collider only", false, true, std::nullopt, 2.5},
      {"neither", false, false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startPlaying(Modes::roadConstructionMode, 3);
    gw::GameObject& piece = object("Piece");
    piece.transform().setPosition({0, 10, 100});
    if (c.body) {
      auto& body = piece.addComponent<gw::Rigidbody>();
      // Without gravity the piece drifts along x alone, at 1 unit per second.
      body.setUseGravity(false);
      body.setVelocity({1, 0, 0});
    }
    if (c.meshCollider) piece.addComponent<gw::MeshCollider>();
    piece.addComponent<RemoveComponents>();
    rt().frame();  // the piece starts
    // Taken after the first frame, because the delays count from the piece's start and not from
    // its creation.
    const double t0 = now();
    auto bodyGone = [&] { return piece.getComponent<gw::Rigidbody>() == nullptr; };
    auto colliderGone = [&] { return piece.getComponent<gw::MeshCollider>() == nullptr; };

    if (c.bodyGoneAt) {
      EXPECT_TRUE(firedAt(runUntil(bodyGone, 10), t0 + *c.bodyGoneAt));
      // Static from now on, and still colliding while its collider lasts.
      const float x = piece.transform().position().x;
      // At 1 unit per second for 2.5 s the piece is near 2.5, which shows that it was still moving
      // until the body went.
      EXPECT_GT(x, 2);
      // This ends about 3.5 s after the start, well before the collider is due at 5, so the
      // collider can still be checked.
      rt().runFor(1);
      EXPECT_FLOAT_EQ(piece.transform().position().x, x);
      if (c.meshCollider) {
        EXPECT_TRUE(piece.require<gw::MeshCollider>().inWorld());
      }
    }
    if (c.colliderGoneAt) {
      EXPECT_TRUE(firedAt(runUntil(colliderGone, 10), t0 + *c.colliderGoneAt));
    }
    rt().runFor(6);
    // A part should remain only if the case adds it and gives no removal time. None of the four
    // cases does, so both sides are false for the body and for the collider.
    EXPECT_EQ(!bodyGone(), c.body && !c.bodyGoneAt);
    EXPECT_EQ(!colliderGone(), c.meshCollider && !c.colliderGoneAt);
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(GuidanceTest, TunnelBlocksReleasesTheBlockKeepingItsWorldPoseOrResettingItsRotation) {
  for (bool resetRotation : {false, true}) {
    SCOPED_TRACE(resetRotation ? "reset rotation" : "keep rotation");
    startPlaying(Modes::tunnelConstructionMode, 3);
    gw::GameObject& tunnel = object("Tunnel");
    // The parent is moved, turned and scaled so that the block's world pose differs from its local
    // one; a release that kept the local values would be caught.
    tunnel.transform().setPosition({5, 2, -3});
    tunnel.transform().setEulerAngles({0, 30, 10});
    tunnel.transform().setLocalScale({2, 2, 2});
    gw::GameObject& block = scene().createObject("Block", &tunnel);
    block.transform().setLocalPosition({1, 0.5f, 2});
    block.transform().setLocalEulerAngles({15, 0, 0});
    auto& box = block.addComponent<BoxManagment>();
    box.resetRotation = resetRotation;
    const gw::Vec3 position = block.transform().position();
    const gw::Quat rotation = block.transform().rotation();
    const gw::Vec3 scale = block.transform().lossyScale();

    // Twice, as the scene may call it: the second call changes nothing more.
    const gw::Operation* op = box.classInfo().findOperation("TunnelBlocks");
    // Stops the test before the null pointer would be used if the script offers no operation of
    // that name.
    ASSERT_NE(op, nullptr);
    for (int call = 0; call < 2; ++call) {
      op->call(box, {});
      EXPECT_EQ(block.parent(), nullptr);
      gw::Vec3 p = block.transform().position();
      EXPECT_NEAR(p.x, position.x, 1e-5);
      EXPECT_NEAR(p.y, position.y, 1e-5);
      EXPECT_NEAR(p.z, position.z, 1e-5);
      EXPECT_NEAR(block.transform().lossyScale().x, scale.x, 1e-5);
      gw::Quat q = block.transform().rotation();
      gw::Quat want = resetRotation ? gw::Quat::identity() : rotation;
      // A quaternion and its negative describe the same rotation, so the sign of the dot product
      // is dropped. For unit quaternions a result of 1 means equal rotations: identity against (0,
      // 0, 0, -1) gives |-1| = 1.
      EXPECT_NEAR(std::abs(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w), 1, 1e-5);
    }
  }
}

}  // namespace
