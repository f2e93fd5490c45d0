// The machine hand-over and its reverse, as the machine scripts compose them from the shared
// procedures: the machine stands still at its place under its own controls, then drives on.
#include "missions/mission_test.h"
#include "zones/mission_zone.h"

namespace {

using gw::test::MissionTest;

class HandoverProceduresTest : public MissionTest {};

TEST_F(HandoverProceduresTest, AHandedOverMachineStandsAtItsPlaceAndDrivesOnAfterTheReverse) {
  auto& s = startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  gw::VehicleController& machine = addVehicle("Excavator", {30, 0, 0});
  gw::GameObject& place = object("WorkingPlace");
  place.transform().setPosition({35, 0, 10});
  place.transform().setEulerAngles({0, 90, 0});
  gw::GameObject& camera = object("ArmCamera", false);
  auto& body = machine.gameObject().require<gw::Rigidbody>();
  body.setVelocity({0, 0, 5});
  vehicles().setDriveInput(gw::DriveInput{1, 0, 0, false});

  mission::stopAtWorkingPlace(machine.gameObject(), place.transform(), 20);
  mission::showMachineControls();
  mission::showScriptedCamera(camera);
  rt().runFor(2);
  const gw::Vec3 p = machine.transform().position();
  EXPECT_NEAR(p.x, 35, 1e-4);
  EXPECT_NEAR(p.z, 10, 1e-4);
  EXPECT_NEAR(machine.transform().eulerAngles().y, 90, 1e-3);
  EXPECT_FALSE(machine.engineRunning());
  EXPECT_FLOAT_EQ(body.drag(), 20);
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_TRUE(s.excevatorCanvas->activeSelf());
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_FALSE(s.rccCamera->activeSelf());

  mission::hideMachineControls();
  level::setKinematic(machine.gameObject(), false);
  mission::returnToDriving(machine.gameObject());
  mission::returnToChaseCamera(camera);
  EXPECT_FALSE(s.excevatorCanvas->activeSelf());
  EXPECT_TRUE(s.rccCanvas->activeSelf());
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_TRUE(s.rccCamera->activeSelf());
  EXPECT_FLOAT_EQ(body.drag(), 0.1f);
  EXPECT_EQ(vehicles().active(), &machine);
  rt().runFor(2);
  // Heading +x from the working place's rotation.
  EXPECT_GT(machine.transform().position().x, 38);
}

// A placed vehicle starts from rest: a spin kept from before would turn it off the marker.
TEST_F(HandoverProceduresTest, PlacingStopsTheVehicleAndItsSpin) {
  startPlaying(Modes::roadConstructionMode, 3);
  gw::VehicleController& vehicle = addVehicle("Truck", {30, 0, 0});
  gw::GameObject& marker = object("Marker");
  marker.transform().setPosition({35, 0, 10});
  auto& body = vehicle.gameObject().require<gw::Rigidbody>();
  body.setVelocity({0, 0, 5});
  body.setAngularVelocity({0, 90, 0});

  mission::place(vehicle.gameObject(), marker.transform());
  EXPECT_EQ(body.velocity(), gw::Vec3{});
  EXPECT_EQ(body.angularVelocity(), gw::Vec3{});
}

// The camera snaps behind the vehicle at the distance and height it had, and only then takes the
// new ones, so it glides into the new setting rather than jumping to it.
TEST_F(HandoverProceduresTest, AChaseCameraSettingResetsTheCameraBeforeTheNewDistanceAndHeight) {
  auto& s = startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  rt().runFor(0.5);
  s.chase->transform().setPosition({100, 40, 100});
  const float oldDistance = s.chase->tpsDistance(), oldHeight = s.chase->tpsHeight();
  ASSERT_NE(oldDistance, level::kChaseNear.distance);
  ASSERT_NE(oldHeight, level::kChaseNear.height);
  const gw::Transform& vehicle = vehicles().active()->transform();

  mission::chaseCameraSetting(level::kChaseNear);
  const gw::Vec3 seat =
      vehicle.position() - vehicle.forward() * oldDistance + gw::Vec3::up() * oldHeight;
  const gw::Vec3 p = s.chase->transform().position();
  EXPECT_NEAR(p.x, seat.x, 1e-4);
  EXPECT_NEAR(p.y, seat.y, 1e-4);
  EXPECT_NEAR(p.z, seat.z, 1e-4);
  EXPECT_FLOAT_EQ(s.chase->tpsDistance(), level::kChaseNear.distance);
  EXPECT_FLOAT_EQ(s.chase->tpsHeight(), level::kChaseNear.height);
}

}  // namespace
