/*
 * Tests how parking in the final zone completes a level, which depends on the mode and level.
 * Outside road mode the win comes with the entry itself; an ordinary road level celebrates for
 * three seconds first; road level 9 plays a longer ending in timed stages. The tests use the same
 * zone setup and measure delays from the entry.
 */
#include "missions/park_trigger.h"

#include "missions/mission_test.h"

namespace {

using gw::test::MissionTest;

class ParkTriggerTest : public MissionTest {
 protected:
  ParkTrigger& addParkZone() {
    auto& zone = addZone<ParkTrigger>("Park");
    // The workers start visible and the panel hidden, so a change to either shows that the ending
    // cut scene has touched them.
    zone.workers = &object("Workers");
    zone.victoryPanel = &object("ZoneVictoryPanel", false);
    return zone;
  }
};

TEST_F(ParkTriggerTest, OutsideRoadModeTheLevelCompletesAtOnceWithoutEndCamera) {
  const Modes modes[] = {Modes::tunnelConstructionMode, Modes::snowMode};
  for (Modes mode : modes) {
    SCOPED_TRACE(modeName(mode));
    auto& s = startPlaying(mode, 1);
    acceptInstruction();
    auto& zone = addParkZone();
    enter(zone, "Player");

    // No time has passed since the entry, so the win cannot come from a delayed step.
    EXPECT_TRUE(levelWon());
    EXPECT_FALSE(zoneArmed(zone));
    EXPECT_FALSE(markerShown(zone));
    EXPECT_FALSE(playerController().engineRunning());
    EXPECT_FLOAT_EQ(playerDrag(), 10);
    EXPECT_FALSE(s.rccCanvas->activeSelf());
    // Longer than the 3 s that a road level takes, so a celebration started late would still be
    // noticed.
    rt().runFor(5);
    if (mode == Modes::snowMode) {
      EXPECT_FALSE(s.levels[1].victoryEffect->activeSelf());
      EXPECT_FALSE(s.levels[1].endCamera->activeSelf());
    }
    EXPECT_TRUE(zone.workers->activeSelf());
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(ParkTriggerTest, RoadLevelShowsTheCelebrationAndEndCameraThenCompletesThreeSecondsLater) {
  auto& s = startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  auto& zone = addParkZone();
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_TRUE(s.levels[3].victoryEffect->activeSelf());
  EXPECT_TRUE(s.levels[3].endCamera->activeSelf());
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  // Checked before time runs, so that the win below is known to come from the delayed step.
  EXPECT_FALSE(levelWon());
  EXPECT_TRUE(firedAt(runUntil([&] { return levelWon(); }), t0 + 3));
  EXPECT_FALSE(s.blackScreenPanel->activeSelf());
  EXPECT_FALSE(zone.victoryPanel->activeSelf());
}

TEST_F(ParkTriggerTest,
       RoadLevelNineRunsTheEndingCutSceneAndCompletesAfterSeventeenAndAHalfSeconds) {
  auto& s = startPlaying(Modes::roadConstructionMode, 9);
  acceptInstruction();
  auto& zone = addParkZone();
  gw::test::LevelContent& content = s.levels[9];
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_TRUE(s.blackScreenPanel->activeSelf());
  EXPECT_FALSE(playerController().engineRunning());
  EXPECT_FLOAT_EQ(playerDrag(), 10);
  EXPECT_FALSE(s.rccCanvas->activeSelf());

  // The workers' hiding marks the cut at 1 s, and the checks after it read the same frame.
  EXPECT_TRUE(firedAt(runUntil([&] { return !zone.workers->activeSelf(); }), t0 + 1));
  EXPECT_FALSE(content.vehicle->activeSelf());
  EXPECT_TRUE(content.startAnimation->activeSelf());
  EXPECT_FALSE(s.rccCamera->activeSelf());
  EXPECT_FALSE(content.victoryEffect->activeSelf());

  // The victory panel comes up at 14 s and stays for 3.5 s, until the win at 17.5 s replaces it
  // with the complete panel.
  EXPECT_TRUE(firedAt(runUntil([&] { return zone.victoryPanel->activeSelf(); }), t0 + 14));
  EXPECT_TRUE(content.victoryEffect->activeSelf());
  EXPECT_FALSE(levelWon());

  EXPECT_TRUE(firedAt(runUntil([&] { return levelWon(); }), t0 + 17.5));
  EXPECT_FALSE(zone.victoryPanel->activeSelf());
  EXPECT_TRUE(s.completePanel->activeSelf());
  EXPECT_FALSE(content.endCamera->activeSelf());
}

}  // namespace
