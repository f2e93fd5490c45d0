// StoneTrigger (the level completes 1 s after a stone arrives) and StoneWasteTrigger (the
// vehicle parked at the dumping place, then the up control offered).
#include "missions/mission_test.h"
#include "missions/stone_trigger.h"
#include "missions/stone_waste_trigger.h"

namespace {

using gw::test::MissionTest;

using StoneTriggerTest = MissionTest;

TEST_F(StoneTriggerTest, AStoneCompletesTheLevelOneSecondLaterAndTwoStonesCompleteItOnce) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 4);
  acceptInstruction();
  auto& zone = addZone<StoneTrigger>("StoneZone");
  const double t0 = now();
  enter(zone, "Stone");
  rt().runFor(0.5);
  // This stone comes while the first one's wait is still running. Its own second would end at t0 +
  // 1.5, but the level has to complete at t0 + 1, counted from the first stone.
  enter(zone, "Stone");

  EXPECT_TRUE(zoneArmed(zone)) << "the zone stays armed";
  EXPECT_TRUE(markerShown(zone));
  EXPECT_TRUE(playerController().engineRunning());
  EXPECT_TRUE(firedAt(runUntil([&] { return levelWon(); }), t0 + 1));
  // The engine was still running at 0.5 s, so its stop belongs to the completion. The drag of 6
  // and the hidden controls are expected by the same moment.
  EXPECT_FALSE(playerController().engineRunning());
  EXPECT_FLOAT_EQ(playerDrag(), 6);
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  // Runs well past t0 + 1.5, when a completion from the second stone would raise the shown counter
  // to 2.
  rt().runFor(6);
  EXPECT_EQ(s.completeShown->shown, 1);
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(StoneTriggerTest, OnlyAStoneCounts) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 4);
  acceptInstruction();
  auto& zone = addZone<StoneTrigger>("StoneZone");
  for (const char* tag : {"Player", "Claw", "Bucket"})
    enter(zone, tag);
  // Three times the 1 s delay, so a completion started by one of these tags would have arrived.
  rt().runFor(3);
  EXPECT_FALSE(levelWon());
  EXPECT_TRUE(playerController().engineRunning());
  EXPECT_TRUE(s.rccCanvas->activeSelf());
}

class StoneWasteTriggerTest : public MissionTest {
 protected:
  // Both up controls exist whatever stoneWaste is, so the test can also check that the one not
  // chosen stays hidden.
  StoneWasteTrigger& addWasteZone(bool stoneWaste) {
    auto& zone = addZone<StoneWasteTrigger>("WastePlace");
    zone.endCamera = &object("WasteCamera", false);
    gw::GameObject& spot = object("DumpSpot");
    spot.transform().setPosition({-6, 0, 40});
    spot.transform().setEulerAngles({0, 180, 0});
    zone.dumpster = &spot.transform();
    zone.upInstruction = &object("UpInstruction", false);
    zone.stoneWaste = stoneWaste;
    return zone;
  }
};

TEST_F(StoneWasteTriggerTest, ParksAtTheDumpingPlaceAndOffersTheUpControl) {
  for (bool stoneWaste : {false, true}) {
    SCOPED_TRACE(stoneWaste ? "stoneWaste: the zone's instruction" : "the interface's up button");
    auto& s = startPlaying(Modes::tunnelConstructionMode, 3);
    acceptInstruction();
    auto& zone = addWasteZone(stoneWaste);
    gw::GameObject& upButton = *s.ui->upButton;
    const double t0 = now();
    enter(zone, "Player");

    EXPECT_TRUE(firedAndParked(zone));
    EXPECT_TRUE(s.blackScreenPanel->activeSelf());

    // At 1 s the zone's camera replaces the driving camera and the vehicle already stands on the
    // dumping spot. Neither up control is shown yet, as it follows half a second later.
    EXPECT_TRUE(firedAt(runUntil([&] { return zone.endCamera->activeSelf(); }), t0 + 1));
    EXPECT_FALSE(s.rccCamera->activeSelf());
    EXPECT_LT(gw::distance(player().transform().position(), zone.dumpster->position()), 1e-4f);
    EXPECT_FALSE(upButton.activeSelf());
    EXPECT_FALSE(zone.upInstruction->activeSelf());

    // With stoneWaste true the zone's own instruction is due at 1.5 s and the interface's button
    // must stay hidden; with false the roles are exchanged.
    gw::GameObject& offered = stoneWaste ? *zone.upInstruction : upButton;
    gw::GameObject& notOffered = stoneWaste ? upButton : *zone.upInstruction;
    EXPECT_TRUE(firedAt(runUntil([&] { return offered.activeSelf(); }), t0 + 1.5));
    rt().runFor(5);
    EXPECT_FALSE(notOffered.activeSelf());
    EXPECT_FALSE(levelWon()) << "the up control ends the level";
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(StoneWasteTriggerTest, FiresOnceAndOnlyForThePlayer) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 3);
  acceptInstruction();
  auto& zone = addWasteZone(false);
  enter(zone, "Stone");
  EXPECT_TRUE(zoneArmed(zone));
  EXPECT_TRUE(markerShown(zone));
  EXPECT_TRUE(playerController().engineRunning());

  enter(zone, "Player");
  rt().runFor(2);
  // The first run's results are cleared by hand after its 1.5 s sequence is over. A second firing
  // would show them again, so finding both hidden at the end proves the zone fired once.
  s.blackScreenPanel->setActive(false);
  s.ui->upButton->setActive(false);
  enter(zone, "Player");
  rt().runFor(2);
  EXPECT_FALSE(s.blackScreenPanel->activeSelf());
  EXPECT_FALSE(s.ui->upButton->activeSelf());
}

}  // namespace
