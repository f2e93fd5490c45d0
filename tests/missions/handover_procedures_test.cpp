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

}  // namespace
