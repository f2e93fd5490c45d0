// The snow heap and the snow shelter zones with the snow plough prefab, whose blade is tagged
// "Bucket". Physics steps run one per frame, so a frame is one step.
#include <cmath>
#include <string>

#include "machines/machine_level.h"
#include "machines/snow_collect.h"
#include "machines/snow_stoping_trigger.h"
#include "platform/media/animator.h"
#include "platform/media/particle_system.h"

namespace {

using gw::test::machine;

// The heap's zone spans z 28..32; the plough's blade reaches 3.1..3.8 ahead of its origin and its
// body 2.5.
const char* kHeap = R"({"name": "SnowHeap", "position": [0, 0, 30], "components": [
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [8, 2, 4]},
    {"type": "SnowCollect", "snow": "/SnowHeap/Heap", "effect": "/SnowHeap/Spray"}],
  "children": [
    {"name": "Heap", "components": [{"type": "Animator", "enabled": false},
                                    {"type": "MeshRenderer", "mesh": "sphere"}]},
    {"name": "Spray", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})";
const char* kShelter = R"({"name": "Shelter", "position": [0, 0, -40], "components": [
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [12, 3, 12]},
    {"type": "SnowStopingTrigger", "snowInPlayer": "/Level/Vehicle/FallingSnow",
     "snow": "/Shelter/ZoneSnow"}],
  "children": [{"name": "ZoneSnow", "active": false, "components": [{"type": "ParticleSystem"}]}]})";

constexpr gw::Vec3 kBladeInHeap{0, 0, 25};
constexpr gw::Vec3 kBodyInHeap{0, 0, 34};
constexpr gw::Vec3 kAway{0, 0, 0};

class SnowTest : public gw::test::MachineLevelTest {
 protected:
  void loadSnowLevel() {
    gw::test::MachineLevelSetup setup{
        Modes::snowMode, 3, machine("snow_plough"), {kHeap, kShelter}};
    setup.frameDt = 0.02;
    loadLevel(setup);
  }
  // Moves the plough; the physics sees it on the next step.
  void moveTo(gw::Vec3 p) {
    vehicle().transform().setPosition(p);
    rt().frame();
  }
  // The plough coasting sideways at that speed in km/h on the next step, with no drag.
  void coastAt(float kmh) {
    vehicleBody().setDrag(0);
    float v = kmh / 3.6f;
    vehicleBody().setVelocity({v, 0, 0});
    // The step reads the speed as the controller reports it: hit the wanted value exactly.
    while (controller().currentSpeed() < kmh) {
      v = std::nextafter(v, 1e9f);
      vehicleBody().setVelocity({v, 0, 0});
    }
    while (controller().currentSpeed() > kmh) {
      v = std::nextafter(v, 0.0f);
      vehicleBody().setVelocity({v, 0, 0});
    }
    ASSERT_EQ(controller().currentSpeed(), kmh);
    rt().frame();
  }
  bool heapRuns() { return component<gw::Animator>("/SnowHeap/Heap").enabled(); }
  bool spraying() { return component<gw::ParticleSystem>("/SnowHeap/Spray").isPlaying(); }
  float drag() { return vehicleBody().drag(); }

  // A second bucket: a kinematic body of its own, placed by hand.
  gw::GameObject& addBucket(gw::Vec3 p) {
    gw::GameObject& bucket = scene().createObject("SecondBucket");
    bucket.setTag("Bucket");
    bucket.transform().setPosition(p);
    bucket.addComponent<gw::Rigidbody>().setKinematic(true);
    bucket.addComponent<gw::BoxCollider>();
    return bucket;
  }
};

TEST_F(SnowTest, ABucketInTheHeapSlowsTheVehicleAndRunsTheHeapUntilItLeaves) {
  loadSnowLevel();
  ASSERT_FLOAT_EQ(drag(), 0.1f);
  moveTo(kBladeInHeap);
  EXPECT_FLOAT_EQ(drag(), 2.5f);
  EXPECT_TRUE(heapRuns());

  moveTo(kAway);
  EXPECT_FLOAT_EQ(drag(), 1.5f);
  EXPECT_FALSE(heapRuns());
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(SnowTest, TheVehicleBodyAloneDoesNotWorkTheHeap) {
  loadSnowLevel();
  moveTo(kBodyInHeap);
  EXPECT_FLOAT_EQ(drag(), 0.1f);
  EXPECT_FALSE(heapRuns());
  coastAt(5);
  rt().runFrames(5);
  EXPECT_FALSE(spraying());
}

TEST_F(SnowTest, TheSprayPlaysAboveSpeedOneWhileABucketIsInside) {
  const struct {
    float kmh;
    bool spraying;
  } cases[] = {{2, true}, {1.01f, true}, {1, false}, {0.5f, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kmh);
    loadSnowLevel();
    moveTo(kBladeInHeap);
    coastAt(3);
    ASSERT_TRUE(spraying());
    coastAt(c.kmh);
    EXPECT_EQ(spraying(), c.spraying);
  }
}

TEST_F(SnowTest, ABucketLeavingWhileTheSprayPlaysLeavesItPlaying) {
  loadSnowLevel();
  moveTo(kBladeInHeap);
  coastAt(3);
  ASSERT_TRUE(spraying());
  moveTo(kAway);
  ASSERT_FALSE(heapRuns());
  coastAt(0);
  rt().runFrames(10);

  EXPECT_TRUE(spraying());
}

TEST_F(SnowTest, OfTwoBucketsInTheHeapTheFirstToLeaveStopsIt) {
  loadSnowLevel();
  gw::GameObject& second = addBucket({0, 1, 30});
  rt().frame();
  moveTo(kBladeInHeap);
  ASSERT_TRUE(heapRuns());

  second.transform().setPosition({0, 1, 100});
  rt().frame();
  EXPECT_FALSE(heapRuns());
  EXPECT_FLOAT_EQ(drag(), 1.5f);
  coastAt(3);
  EXPECT_FALSE(spraying()) << "the plough's blade is inside, but the zone no longer looks";
}

TEST_F(SnowTest, TheShelterSwapsTheFallingSnowForItsOwnWhileThePlayerIsInside) {
  loadSnowLevel();
  gw::GameObject& carried = find("/Level/Vehicle/FallingSnow");
  gw::GameObject& own = find("/Shelter/ZoneSnow");
  addBucket({0, 1, -40});
  rt().frame();
  EXPECT_TRUE(carried.activeSelf()) << "a bucket is not the player";
  EXPECT_FALSE(own.activeSelf());

  moveTo({0, 0, -40});
  EXPECT_FALSE(carried.activeSelf());
  EXPECT_TRUE(own.activeSelf());
  EXPECT_TRUE(own.require<gw::ParticleSystem>().isPlaying());

  moveTo(kAway);
  EXPECT_TRUE(carried.activeSelf());
  EXPECT_FALSE(own.activeSelf());
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
