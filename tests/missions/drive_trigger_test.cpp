/*
 * Checks both directions of DriveTrigger: with drive set, the character gets into the vehicle;
 * without it, the vehicle stops and the character gets out. Each test starts a tunnel level, adds
 * a zone through the fixture and enters it as the player. Getting in must take effect at once and
 * start nothing later, while getting out runs a timed sequence behind the black screen. That
 * sequence ends in an instruction whose OK chooses the controls.
 */
#include "missions/drive_trigger.h"

#include "missions/mission_test.h"
#include "platform/ui/text.h"

namespace {

using gw::test::MissionTest;

class DriveTriggerTest : public MissionTest {
 protected:
  // Both linked objects start inactive, so finding one active later shows that the zone switched
  // it on.
  DriveTrigger& addDriveZone(bool drive) {
    auto& zone = addZone<DriveTrigger>("Drive", {}, 2);
    zone.drive = drive;
    zone.tps = &object("Tps", false);
    zone.nextTrigger = &object("NextZone", false);
    return zone;
  }
};

TEST_F(DriveTriggerTest, TheCharacterGettingInBringsBackDrivingControlsAndChaseCameraOnly) {
  // The zone must leave the engine as it finds it. With one starting state only, a zone that
  // always started or always killed it could pass.
  for (bool engineOn : {true, false}) {
    SCOPED_TRACE(engineOn ? "engine running" : "engine off");
    auto& s = startPlaying(Modes::tunnelConstructionMode, 0);
    s.ui->Ok();  // level 0: on foot, with the vehicle's engine started
    gw::test::LevelContent& content = s.levels[0];
    // Switched on by hand so that the later check that the zone turns it off has something to
    // prove.
    content.tpsCamera->setActive(true);
    rt().runFor(0.2);  // the intro has switched the chase camera off by now
    ASSERT_FALSE(s.rccCamera->activeSelf());
    ASSERT_TRUE(content.tpsMan->activeSelf());
    if (!engineOn) playerController().killEngine();
    // Read after the optional killEngine, so the later comparison covers only what the zone does
    // to the drag.
    const float drag = playerDrag();

    auto& zone = addDriveZone(true);
    enter(zone, "Player");

    EXPECT_FALSE(zoneArmed(zone));
    EXPECT_FALSE(content.tpsMan->activeSelf());
    EXPECT_FALSE(zone.gameObject().child(0).activeSelf());
    EXPECT_FALSE(zone.gameObject().child(1).activeSelf());
    EXPECT_FALSE(s.tpsCanvas->activeSelf());
    EXPECT_TRUE(s.rccCamera->activeSelf());
    EXPECT_FALSE(content.tpsCamera->activeSelf());
    EXPECT_TRUE(s.rccCanvas->activeSelf());
    EXPECT_TRUE(zone.nextTrigger->activeSelf());
    EXPECT_EQ(playerController().engineRunning(), engineOn);
    EXPECT_FLOAT_EQ(playerDrag(), drag);
    EXPECT_FALSE(s.blackScreenPanel->activeSelf());
    EXPECT_EQ(vehicles().active(), &playerController());
    // Longer than the 3 seconds the getting-out sequence takes, so a delayed step of that branch
    // started here by mistake would show.
    rt().runFor(5);
    EXPECT_FALSE(zone.tps->activeSelf());
    EXPECT_FALSE(s.instructionPanel->activeSelf());
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(DriveTriggerTest, TheVehicleStoppingLetsTheCharacterOutAndShowsTheSecondInstruction) {
  auto& s = startPlaying(Modes::tunnelConstructionMode, 3);
  acceptInstruction();
  auto& zone = addDriveZone(false);
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  EXPECT_TRUE(zone.gameObject().child(1).activeSelf());
  EXPECT_FALSE(playerController().engineRunning());
  EXPECT_EQ(s.instructionText->text(), "Second instruction 3");
  EXPECT_TRUE(zone.nextTrigger->activeSelf());
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_FLOAT_EQ(playerDrag(), 15);
  EXPECT_TRUE(s.blackScreenPanel->activeSelf());
  EXPECT_FALSE(zone.tps->activeSelf());

  // Until this moment the character is still hidden; the chase camera has to be off by the time he
  // appears.
  EXPECT_TRUE(firedAt(runUntil([&] { return zone.tps->activeSelf(); }), t0 + 1));
  EXPECT_FALSE(s.rccCamera->activeSelf());
  EXPECT_TRUE(s.ui->secondInstruction);
  EXPECT_FALSE(s.instructionPanel->activeSelf());
  EXPECT_TRUE(s.blackScreenPanel->activeSelf());

  // The text was set on entry, but the panel waits until 3 seconds, when the black screen also
  // goes.
  EXPECT_TRUE(firedAt(runUntil([&] { return s.instructionPanel->activeSelf(); }), t0 + 3));
  EXPECT_EQ(s.instructionText->text(), "Second instruction 3");
  EXPECT_TRUE(firedAt(runUntil([&] { return !s.blackScreenPanel->activeSelf(); }), t0 + 3));

  // The panel's OK now hands over to the on-foot controls.
  s.ui->Ok();
  // With secondInstruction set, OK brings up the on-foot canvas and leaves the driving canvas
  // hidden.
  EXPECT_TRUE(s.tpsCanvas->activeSelf());
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
