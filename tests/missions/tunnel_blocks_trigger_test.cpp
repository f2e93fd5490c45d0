// TunnelBlocksTrigger: 23 s more of driving, then the black-screen cut, the ending cut-scene and
// the congratulation panel; the level completes 36 s after entry.
#include "missions/tunnel_blocks_trigger.h"
#include "missions/mission_test.h"

namespace {

using gw::test::MissionTest;

class TunnelBlocksTriggerTest : public MissionTest {
 protected:
  // The vehicle's children 0 to 6; the ending swaps 5 for 6.
  void giveVehicleItsParts() {
    // Children are reached by index, so the order of creation matters. Parts 0 to 5 start shown
    // and part 6 hidden, which makes both halves of the swap visible.
    for (int i = 0; i < 7; ++i) {
      gw::GameObject& part = scene().createObject("Part" + std::to_string(i), &player());
      part.setActive(i != 6);
    }
  }
  TunnelBlocksTrigger& addBlocksZone() {
    auto& zone = addZone<TunnelBlocksTrigger>("TunnelBlocks");
    zone.endAnimation = &object("EndAnimation", false);
    zone.CongratsPanel = &object("CongratsPanel", false);
    return zone;
  }
};

TEST_F(TunnelBlocksTriggerTest, ThePlayerDrivesOnThenTheEndingPlaysAndTheLevelCompletesAt36s) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 6);
  acceptInstruction();
  giveVehicleItsParts();
  auto& zone = addBlocksZone();
  gw::GameObject& vehicle = player();
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  // The entry changes the drag and swaps the parts at once, but leaves the engine running, as the
  // player drives on for 23 s.
  EXPECT_FLOAT_EQ(playerDrag(), 0.5f);
  EXPECT_FALSE(vehicle.child(5).activeSelf());
  EXPECT_TRUE(vehicle.child(6).activeSelf());
  EXPECT_TRUE(playerController().engineRunning());

  // The 40 s window leaves 4 s after the completion at 36 s, so a repeated or late change would
  // appear as an extra time.
  auto changes = changesOver(
      {[&] { return s.blackScreenPanel->activeSelf(); }, [&] { return s.rccCanvas->activeSelf(); },
       [&] { return vehicle.activeSelf(); }, [&] { return zone.endAnimation->activeSelf(); },
       [&] { return zone.CongratsPanel->activeSelf(); }, [&] { return levelWon(); },
       [&] { return playerController().engineRunning(); }},
      40);
  // Two times mean on and off again: black from 23 to 26 s. The controls and the vehicle go at
  // 24.5 s behind it, and the cut-scene starts as it lifts.
  EXPECT_TRUE(changedAt(changes[0], {t0 + 23, t0 + 26})) << "black screen";
  EXPECT_TRUE(changedAt(changes[1], {t0 + 24.5})) << "driving controls hidden";
  EXPECT_TRUE(changedAt(changes[2], {t0 + 24.5})) << "vehicle gone";
  EXPECT_TRUE(changedAt(changes[3], {t0 + 26})) << "ending cut-scene";
  // Shown at 32 s and put away again at 36 s, together with the level's completion.
  EXPECT_TRUE(changedAt(changes[4], {t0 + 32, t0 + 36})) << "congratulation panel";
  EXPECT_TRUE(changedAt(changes[5], {t0 + 36})) << "level complete";
  EXPECT_TRUE(changedAt(changes[6], {t0 + 36})) << "engine killed by the level's completion only";
  EXPECT_EQ(s.completeShown->shown, 1);
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(TunnelBlocksTriggerTest, FiresOnceAndOnlyForThePlayer) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 6);
  acceptInstruction();
  giveVehicleItsParts();
  auto& zone = addBlocksZone();
  enter(zone, "Stone");
  EXPECT_TRUE(zoneArmed(zone));
  EXPECT_TRUE(player().child(5).activeSelf());

  const double t0 = now();
  enter(zone, "Player");
  rt().runFor(10);
  // Ten seconds in, the first entry's 23 s wait is still running. A second sequence started here
  // would bring its own black screen at t0 + 33.
  enter(zone, "Player");
  // Watches from t0 + 10 to t0 + 40, so both the real ending and a second one, at 33 and 36 s,
  // would fall inside the window.
  auto blackScreens = changesOver({[&] { return s.blackScreenPanel->activeSelf(); }}, 30);
  EXPECT_TRUE(changedAt(blackScreens[0], {t0 + 23, t0 + 26})) << "one ending";
  EXPECT_TRUE(levelWon());
}

}  // namespace
