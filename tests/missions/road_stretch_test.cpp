// The road scripts that slow, park or redirect the player's vehicle: a levelled concrete stretch,
// a rolled road patch and a parking at a working place, each at its level-dependent variants.
#include <cmath>

#include "missions/concrete_plane.h"
#include "missions/mission_test.h"
#include "missions/road_park.h"
#include "missions/road_patch.h"
#include "platform/media/animator.h"

namespace {

using gw::test::MissionTest;

// Plays road construction levels and checks what a zone does to the vehicle when a tagged collider
// enters it. Each test walks a table of levels: it starts the level, accepts the instruction,
// builds the zone with its references, enters it and then advances the clock. Immediate effects
// are checked before time runs, and the delayed step is timed against t0, read just before entry.
// Instruction and parking objects start hidden, so that a later showing can be put down to the
// zone.
class RoadStretchTest : public MissionTest {};

TEST_F(RoadStretchTest, ConcretePlaneLevelsItsStretchAndTheLastOneShowsTheLiftInstruction) {
  struct Case {
    int32_t level;
    bool end;
    bool ownInstruction;  // the level with index 6 shows upInstructionLvl9
  };
  // Level 6 is checked between 3 and 7, so a rule such as level >= 6 would fail at 7, where the
  // ordinary upInstruction is expected.
  const Case cases[] = {{3, false, false}, {3, true, false}, {6, true, true}, {7, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.end ? " last stretch" : ""));
    auto& s = startPlaying(Modes::roadConstructionMode, c.level);
    acceptInstruction();
    auto& zone = addZone<ConcretePlane>("Stretch");
    auto& levelling = zone.gameObject().addComponent<gw::Animator>();
    // Switched off first, so that finding it enabled after entry proves the zone started it.
    levelling.setEnabled(false);
    zone.upInstruction = &object("UpInstruction", false);
    zone.upInstructionLvl9 = &object("UpInstructionOwn", false);
    zone.endPark = &object("EndPark", false);
    zone.end = c.end;
    const double t0 = now();
    enter(zone, "Bucket");

    EXPECT_FALSE(zoneArmed(zone));
    EXPECT_TRUE(markerShown(zone));
    EXPECT_TRUE(levelling.enabled());
    EXPECT_FLOAT_EQ(playerDrag(), 2.5f);
    // A flag changed after entry does not switch the running sequence.
    zone.end = !c.end;

    // After three seconds the drag goes from 2.5 to 10 on the last stretch, or down to 1 on the
    // others. Both are exact floats, so the wait can compare with ==.
    const float lastDrag = c.end ? 10 : 1;
    EXPECT_TRUE(firedAt(runUntil([&] { return playerDrag() == lastDrag; }), t0 + 3));
    EXPECT_EQ(markerShown(zone), !c.end);
    EXPECT_EQ(s.rccCanvas->activeSelf(), !c.end);
    EXPECT_EQ(zone.upInstruction->activeSelf(), c.end && !c.ownInstruction);
    EXPECT_EQ(zone.upInstructionLvl9->activeSelf(), c.end && c.ownInstruction);
    EXPECT_EQ(zone.endPark->activeSelf(), c.end);
    EXPECT_TRUE(playerController().engineRunning());
    rt().runFor(3);
    EXPECT_FLOAT_EQ(playerDrag(), lastDrag);
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(RoadStretchTest, RoadPatchShowsThePatchAndOnlyLevelNineClosesTheVehicle) {
  struct Case {
    int32_t level;
    bool end;
  };
  // Level 9 appears with both flags because closing needs the level and the last stretch together:
  // {9, false} must leave the trigger unset.
  const Case cases[] = {{3, false}, {3, true}, {9, true}, {9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.end ? " last stretch" : ""));
    startPlaying(Modes::roadConstructionMode, c.level);
    acceptInstruction();
    // Only in level 9 has the vehicle a part that closes; elsewhere touching child 0 would be a
    // scene error.
    gw::Animator* closing = nullptr;
    if (c.level == 9) {
      closing = &scene().createObject("Hatch", &player()).addComponent<gw::Animator>();
      closing->addParameter("close", gw::AnimatorParameterKind::Trigger);
    }
    // The patch is child 0 and the guidance child 2, so the zone needs at least three children.
    auto& zone = addZone<RoadPatch>("Patch", {}, 3);
    gw::GameObject& patch = zone.gameObject().child(0);
    gw::GameObject& guidance = zone.gameObject().child(2);
    patch.setActive(false);
    zone.nextparking = &object("NextParking", false);
    zone.end = c.end;
    const double t0 = now();
    enter(zone, "Roller");

    EXPECT_FALSE(zoneArmed(zone));
    EXPECT_TRUE(patch.activeSelf());
    EXPECT_FLOAT_EQ(playerDrag(), 2);
    zone.end = !c.end;

    // For {3, true} the drag falls from 2 to 0.5 after two seconds and nextparking is shown; for
    // {3, false} it falls to 1 and the guidance is shown instead.
    const float lastDrag = c.end ? 0.5f : 1;
    EXPECT_TRUE(firedAt(runUntil([&] { return playerDrag() == lastDrag; }), t0 + 2));
    EXPECT_EQ(guidance.activeSelf(), !c.end);
    EXPECT_EQ(zone.nextparking->activeSelf(), c.end);
    if (closing) {
      EXPECT_EQ(closing->getBool("close"), c.end);
    }
    EXPECT_TRUE(patch.activeSelf());
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(RoadStretchTest, RoadParkParksTheVehicleAndOnlyLevelEightLowersTheDragAfterTwoSeconds) {
  struct Case {
    int32_t level;
    float dragAfter;
  };
  const Case cases[] = {{8, 1}, {3, 10}, {9, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    auto& s = startPlaying(Modes::roadConstructionMode, c.level);
    acceptInstruction();
    auto& zone = addZone<RoadPark>("WorkPlace");
    gw::GameObject& spot = object("Spot");
    spot.transform().setPosition({5, 0, 30});
    spot.transform().setEulerAngles({0, 180, 0});
    zone.vehicalPosition = &spot.transform();
    zone.instruction = &object("Instruction", false);
    const double t0 = now();
    enter(zone, "Player");

    EXPECT_FALSE(zoneArmed(zone));
    EXPECT_FALSE(markerShown(zone));
    EXPECT_FLOAT_EQ(playerDrag(), 10);
    EXPECT_FALSE(playerController().engineRunning());
    const gw::Vec3 at = player().transform().position();
    EXPECT_LT(std::abs(at.x - 5) + std::abs(at.y) + std::abs(at.z - 30), 1e-4f);
    EXPECT_NEAR(player().transform().eulerAngles().y, 180, 1e-3);
    EXPECT_FALSE(s.rccCanvas->activeSelf());
    EXPECT_TRUE(zone.instruction->activeSelf());

    if (c.dragAfter == 1) {
      EXPECT_TRUE(firedAt(runUntil([&] { return playerDrag() == 1; }), t0 + 2));
    } else {
      // Five seconds run well past the two-second release of level 8, so a release in these levels
      // would be noticed.
      rt().runFor(5);
      EXPECT_FLOAT_EQ(playerDrag(), 10);
    }
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

}  // namespace
