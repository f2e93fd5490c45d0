// RoadPatch on the shipped road roller: driven through two stretches, the drum (tag "Roller")
// fires each once. A stretch is its own zone object, not the mission-zone prefab: its child 0 is
// the finished patch.
#include "machines/machine_level.h"
#include "missions/road_patch.h"

namespace {

using gw::test::machine;
using gw::test::MachineLevelTest;

std::string stretch(const char* name, float z, bool end) {
  return std::string(R"({"name": ")") + name + R"(", "position": [0, 0, )" + std::to_string(z) +
         R"(], "children": [{"name": "Patch", "active": false}, {"name": "Rough"},
           {"name": "Guidance"}],
         "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0],
           "size": [6, 2, 3]},
           {"type": "RoadPatch", "nextparking": "/NextParking", "end": )" +
         (end ? "true" : "false") + "}]}";
}

class RoadPatchRollerTest : public MachineLevelTest {
 protected:
  // Drives the roller through a stretch and the last stretch, checking each as it fires.
  void runStretches(int32_t level);
};

// In the last level the drum also folds its scraper up once the last stretch is rolled.
TEST_F(RoadPatchRollerTest, TheDrumRollsBothStretchesAndTheLastArmsTheParking) {
  struct Case {
    int32_t level;
    float scraperPitch;  // at the end: 55 working, -20 folded up
  };
  const Case cases[] = {{3, 55}, {9, -20}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    runStretches(c.level);
    rt().runFor(1.1);
    EXPECT_NEAR(gw::test::localPitch(find("/Level/Vehicle/Drum/Scraper")), c.scraperPitch, 0.01);
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

void RoadPatchRollerTest::runStretches(int32_t level) {
  loadLevel({Modes::roadConstructionMode,
             level,
             machine("road_roller"),
             {stretch("FirstStretch", 15, false), stretch("LastStretch", 30, true),
              R"({"name": "NextParking", "active": false})"}});
  acceptInstruction();
  vehicles().setDriveInput(gw::DriveInput{1, 0, 0, false});

  gw::GameObject& first = find("/FirstStretch");
  const auto firstFired = runUntil([&] { return first.child(0).activeSelf(); });
  ASSERT_TRUE(firstFired);
  EXPECT_FALSE(first.require<gw::BoxCollider>().enabled());
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 2);
  EXPECT_TRUE(seenAt(runUntil([&] { return vehicleBody().drag() == 1; }), *firstFired + 2));
  EXPECT_TRUE(first.child(2).activeSelf());
  EXPECT_FALSE(shown("/NextParking"));

  gw::GameObject& last = find("/LastStretch");
  const auto lastFired = runUntil([&] { return last.child(0).activeSelf(); });
  ASSERT_TRUE(lastFired);
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/NextParking"); }), *lastFired + 2));
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 0.5f);
  EXPECT_FALSE(last.child(2).activeSelf());
  EXPECT_TRUE(first.child(0).activeSelf());
}

}  // namespace
