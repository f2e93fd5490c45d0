// When the on-screen driving controls show: only while they would move something.
#include <gtest/gtest.h>

#include "app/client/driving_controls.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/character_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "support/runtime_fixture.h"

namespace gw::test {
namespace {

class DrivingControlsTest : public RuntimeTest {};

TEST_F(DrivingControlsTest, ShowWhileTheActiveVehicleRunsOrACharacterWalks) {
  VehicleController* truck = nullptr;
  GameObject* walker = nullptr;
  start([&](Scene& s) {
    GameObject& t = s.createObject("Truck");
    t.addComponent<Rigidbody>();
    truck = &t.addComponent<VehicleController>();
    walker = &s.createObject("Walker");
    walker->addComponent<CharacterController>();
    walker->setActive(false);
  });
  truck->killEngine();  // as the level start leaves the player's vehicle
  rt().frame();
  client::DrivingControls controls;
  const ScreenSize screen{1280, 720};
  auto shown = [&] {
    controls.layout(rt(), screen);
    return controls.shown();
  };

  EXPECT_FALSE(shown()) << "a vehicle waiting with its engine off, as before the player's OK";
  truck->startEngine();
  EXPECT_TRUE(shown());
  truck->killEngine();
  EXPECT_FALSE(shown()) << "parked at a zone";
  walker->setActive(true);
  EXPECT_TRUE(shown()) << "on foot";
}

}  // namespace
}  // namespace gw::test
