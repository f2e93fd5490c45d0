/*
 * Checks four zone scripts that pass the player from one vehicle or stage to the next. Each test
 * prepares the vehicles, wires the zone's fields, notes the time and delivers one trigger entry.
 * The entry runs the script at once, so the expectations right after it describe the immediate
 * effects; runUntil and firedAt then pin the delayed steps to seconds counted from the entry. The
 * vehicle service's active vehicle shows in two of the tests who has the controls.
 */
#include <cmath>

#include "missions/excevator_park.h"
#include "missions/excevator_trigger.h"
#include "missions/mission_test.h"
#include "missions/trailer_park.h"
#include "missions/truck_drive_first_lvl.h"
#include "platform/camera/chase_camera.h"

namespace {

using gw::test::MissionTest;

class HandoverTest : public MissionTest {
 protected:
  // Straight-line distance, so that one bound covers an error on any axis.
  static float distance(gw::Vec3 a, gw::Vec3 b) {
    gw::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
};

TEST_F(HandoverTest, ExcevatorParkParksTheExcavatorAndGivesThePlayerItsVehicleBack) {
  auto& s = startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  // The player has been driving the excavator; the vehicle waits with its controller off.
  gw::GameObject& vehicle = player();
  scene().createObject("Load", &vehicle);
  gw::GameObject& cargo = scene().createObject("Cargo", &vehicle);
  // Starts hidden, so finding it active after the entry proves that the zone showed it.
  cargo.setActive(false);
  playerController().killEngine();
  // The player's controller has to be off for the return to be visible: the zone must later enable
  // it and start its engine.
  playerController().setEnabled(false);
  gw::VehicleController& excavator = addVehicle("Excavator", {30, 0, 0});
  // As the excavator's first child this is child(0), whose hiding marks the delayed step below.
  scene().createObject("Arm", &excavator.gameObject());
  ASSERT_EQ(vehicles().active(), &excavator);

  auto& zone = addZone<ExcevatorPark>("ExcavatorPark");
  gw::GameObject& spot = object("ParkingSpot");
  spot.transform().setPosition({40, 0, 5});
  spot.transform().setEulerAngles({0, 90, 0});
  zone.vehicalPosition = &spot.transform();
  zone.excevator = &excavator.gameObject();
  zone.objectToShow = &object("NextStep", false);
  zone.objectToHide = &object("DoneStep");
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  EXPECT_FLOAT_EQ(excavator.gameObject().require<gw::Rigidbody>().drag(), 15);
  EXPECT_TRUE(cargo.activeSelf());
  EXPECT_TRUE(s.blackScreenPanel->activeSelf());
  // At the entry the excavator is braked by drag alone; its engine stops with the delayed step.
  EXPECT_TRUE(excavator.engineRunning());

  // The arm's hiding is the signal for the step at 0.3 s. The checks that follow read the same
  // frame, so the move, the engine stop and the change of vehicle must all have happened by then.
  EXPECT_TRUE(
      firedAt(runUntil([&] { return !excavator.gameObject().child(0).activeSelf(); }), t0 + 0.3));
  EXPECT_LT(distance(excavator.transform().position(), {40, 0, 5}), 1e-4f);
  EXPECT_NEAR(excavator.transform().eulerAngles().y, 90, 1e-3);
  EXPECT_FALSE(excavator.engineRunning());
  EXPECT_FALSE(excavator.enabled());
  EXPECT_TRUE(playerController().enabled());
  EXPECT_TRUE(playerController().engineRunning());
  EXPECT_TRUE(zone.objectToShow->activeSelf());
  EXPECT_FALSE(zone.objectToHide->activeSelf());
  EXPECT_TRUE(s.rccCanvas->activeSelf());
  // The driving controls now steer the player's own vehicle.
  EXPECT_EQ(vehicles().active(), &playerController());
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(HandoverTest, ExcevatorTriggerBringsTheExcavatorInBehindTheBlackScreen) {
  auto& s = startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  auto& zone = addZone<ExcevatorTrigger>("ExcavatorZone");
  // The test reads nothing but this object's active state, so a bare object without body or
  // controller is enough.
  zone.excevator = &object("Excavator", false);
  zone.endCamera = &object("WorkCamera", false);
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  EXPECT_FALSE(playerController().engineRunning());
  EXPECT_FLOAT_EQ(playerDrag(), 10);
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_TRUE(s.blackScreenPanel->activeSelf());

  // The three due times are all measured from the entry: the player goes at 1 s, the excavator
  // comes at 1.1 s and its canvas at 2.1 s.
  EXPECT_TRUE(firedAt(runUntil([&] { return !player().activeSelf(); }), t0 + 1));
  EXPECT_TRUE(zone.endCamera->activeSelf());
  EXPECT_FALSE(s.rccCamera->activeSelf());
  // The excavator must still be hidden in the frame where the player vanishes, so the two are not
  // shown together. The gap of 0.1 s is about six frames at 60 per second.
  EXPECT_FALSE(zone.excevator->activeSelf());
  EXPECT_TRUE(firedAt(runUntil([&] { return zone.excevator->activeSelf(); }), t0 + 1.1));
  EXPECT_FALSE(s.excevatorCanvas->activeSelf());
  EXPECT_TRUE(firedAt(runUntil([&] { return s.excevatorCanvas->activeSelf(); }), t0 + 2.1));
  EXPECT_FALSE(s.rccCanvas->activeSelf());
}

TEST_F(HandoverTest, TrailerParkStopsItsOwnVehicleAndFinishesTheSnowLevel) {
  auto& s = startPlaying(Modes::snowMode, 1);
  acceptInstruction();
  gw::VehicleController& trailer = addVehicle("Trailer", {30, 0, 0});
  auto& zone = addZone<TrailerPark>("TrailerPark");
  // The zone acts on the vehicle in its own field, so the trailer is made separate from the
  // level's player to tell the two apart.
  zone.player = &trailer.gameObject();
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  EXPECT_FALSE(trailer.engineRunning());
  EXPECT_FLOAT_EQ(trailer.gameObject().require<gw::Rigidbody>().drag(), 10);
  EXPECT_TRUE(playerController().engineRunning());  // GameMaster's player is not this zone's
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_TRUE(s.levels[1].victoryEffect->activeSelf());
  EXPECT_TRUE(s.levels[1].endCamera->activeSelf());
  EXPECT_TRUE(firedAt(runUntil([&] { return levelWon(); }), t0 + 3));
}

TEST_F(HandoverTest, TruckDriveFirstLvlHandsTheDrivingToTheEarthMoverAfterTheCutScene) {
  auto& s = startPlaying(Modes::roadConstructionMode, 1);
  acceptInstruction();
  gw::VehicleController& earthMover = addVehicle("EarthMover", {60, 0, 0});
  // Disabled beforehand, so that its enabled state and its place as active vehicle can come only
  // from the zone.
  earthMover.setEnabled(false);
  auto& zone = addZone<TruckDriveFirstLvl>("TruckDrive");
  zone.objectToShow = &object("EarthMoverStep", false);
  zone.objectToHide = &object("TruckStep");
  zone.earthMover = &earthMover.gameObject();
  zone.animCam = &object("CutSceneCamera", false);
  const double t0 = now();
  enter(zone, "Player");

  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_FALSE(zone.objectToHide->activeSelf());
  EXPECT_TRUE(zone.objectToShow->activeSelf());
  EXPECT_TRUE(earthMover.enabled());
  EXPECT_TRUE(zone.animCam->activeSelf());
  // The controls change hands at the entry, while the cut-scene camera is still showing; the chase
  // camera and driving canvas follow at 9 s.
  EXPECT_EQ(vehicles().active(), &earthMover);

  EXPECT_TRUE(firedAt(runUntil([&] { return !zone.animCam->activeSelf(); }), t0 + 9));
  EXPECT_FLOAT_EQ(s.chase->tpsDistance(), 6.5f);
  EXPECT_FLOAT_EQ(s.chase->tpsHeight(), 1.5f);
  EXPECT_TRUE(s.rccCanvas->activeSelf());
  EXPECT_TRUE(s.rccCamera->activeSelf());
  EXPECT_TRUE(playerController().engineRunning());
  EXPECT_TRUE(player().activeSelf());
  // The chase camera settles behind the earth mover, the vehicle the controls now steer.
  rt().runFor(3);
  const gw::Transform& em = earthMover.transform();
  // The expected camera place is 6.5 behind the vehicle and 1.5 above it, the values checked
  // earlier. For an earth mover at (60, 0, 0) facing +z that is (60, 1.5, -6.5).
  gw::Vec3 seat = em.position() - em.forward() * 6.5f + gw::Vec3::up() * 1.5f;
  EXPECT_LT(distance(s.rccCamera->transform().position(), seat), 0.1f);
}

}  // namespace
