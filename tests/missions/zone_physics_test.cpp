// Zones entered by vehicles that drive, through the physics' trigger events.
#include "missions/mission_test.h"
#include "missions/park_trigger.h"

namespace {

using gw::test::MissionTest;

// Counts the entries that passed the tag filter and disarmed the zone.
class CountingZone : public MissionZone {
 public:
  int fired = 0;

 protected:
  gw::Task Entry(mission::Entrant who) override {
    if (!mission::tagFilter(who, "Player")) co_return;
    mission::oneShotArming(*this);
    ++fired;
    co_await gw::wait(1.0);
  }
};

class ZonePhysicsTest : public MissionTest {
 protected:
  // Gives the level's vehicle a body collider and the player's tag.
  gw::VehicleController& makeDrivable(gw::GameObject& vehicle) {
    vehicle.setTag("Player");
    vehicle.addComponent<gw::BoxCollider>().setSize({2, 1.5f, 4});
    return vehicle.require<gw::VehicleController>();
  }
  void throttle(float t) { vehicles().setDriveInput(gw::DriveInput{t, 0, 0, false}); }
  float z(const gw::VehicleController& v) { return v.transform().position().z; }
};

TEST_F(ZonePhysicsTest, ADrivenVehicleParksInTheZoneWhichThenIgnoresEveryLaterVehicle) {
  auto& s = startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  gw::VehicleController& truck = makeDrivable(player());
  const gw::Vec3 start = truck.transform().position();
  auto& zone = addZone<ParkTrigger>("Park", start + gw::Vec3{0, 0, 20});
  zone.workers = &object("Workers");
  zone.victoryPanel = &object("Panel", false);
  gw::GameObject& celebration = *s.levels[3].victoryEffect;

  throttle(1);
  ASSERT_TRUE(runUntil([&] { return celebration.activeSelf(); }, 10));
  EXPECT_FALSE(truck.engineRunning());
  EXPECT_FALSE(s.rccCanvas->activeSelf());
  EXPECT_FALSE(zoneArmed(zone));
  EXPECT_FALSE(markerShown(zone));
  rt().runFor(3);
  EXPECT_TRUE(levelWon());
  EXPECT_LT(truck.currentSpeed(), 0.5f);  // the parking drag has stopped it

  // The same vehicle driving through again, then a second vehicle: nothing fires.
  celebration.setActive(false);
  s.rccCanvas->setActive(true);
  truck.transform().setPosition(start);
  truck.gameObject().require<gw::Rigidbody>().setDrag(0.1f);
  truck.startEngine();
  ASSERT_TRUE(runUntil([&] { return z(truck) > start.z + 30; }, 10));
  truck.gameObject().setActive(false);
  gw::VehicleController& second = addVehicle("SecondTruck", start);
  ASSERT_EQ(vehicles().active(), &second);
  ASSERT_TRUE(runUntil([&] { return z(second) > start.z + 30; }, 10));
  EXPECT_FALSE(celebration.activeSelf());
  EXPECT_TRUE(s.rccCanvas->activeSelf());
  EXPECT_TRUE(second.engineRunning());
  EXPECT_EQ(sceneErrors(), 0u);
}

// A vehicle whose two colliders enter in the same physics step: the zone fires for the first and
// hears nothing of the second, although the physics found both before the first disarmed it.
TEST_F(ZonePhysicsTest, TwoCollidersEnteringInOneStepFireTheZoneOnce) {
  startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();
  gw::VehicleController& truck = makeDrivable(player());
  gw::GameObject& cab = scene().createObject("Cab", &truck.gameObject());
  cab.setTag("Player");
  cab.addComponent<gw::BoxCollider>().setSize({2, 1.5f, 4});
  auto& zone = addZone<CountingZone>("Count", truck.transform().position() + gw::Vec3{0, 0, 20});

  throttle(1);
  ASSERT_TRUE(runUntil([&] { return !zoneArmed(zone); }, 10));
  rt().runFor(2);
  EXPECT_EQ(zone.fired, 1);
}

}  // namespace
