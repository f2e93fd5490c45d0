/*
 * Drives cars through small scenes built in code and checks which vehicle is active, how held
 * input is limited and passed on, and how the car model turns it into speed and heading. A scene
 * is built inside start(), whose callback fills handles that the test then uses. Drive input is
 * given once to the Vehicles service and stays held there, so later runFor() calls keep applying
 * it until it is replaced or a scene load drops it. currentSpeed() is in km/h without a sign,
 * while forwardSpeed() is in m/s and goes negative in reverse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"
#include "platform/vehicles/recency_list.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/runtime_fixture.h"
#include "vehicle_test_scene.h"

namespace {

using gw::DriveInput;
using gw::Vec3;
using gw::test::addVehicle;
using gw::test::setField;

class VehicleTest : public gw::test::RuntimeTest {
 protected:
  gw::Vehicles& vehicles() { return rt().service<gw::Vehicles>(); }
  // Gives "none" when no vehicle is active, so the absence of one can be compared as a name like
  // any other result.
  std::string activeName() {
    gw::VehicleController* v = vehicles().active();
    return v ? v->gameObject().name() : "none";
  }
};

// The steps form one running story: each acts on the state the earlier ones left, so they can't be
// reordered or dropped singly. Starting an engine brings an enabled vehicle to the front even if
// the engine already runs, but it doesn't make a disabled one qualify. Once A is destroyed its
// handles are dead, so the steps after that touch B only.
TEST_F(VehicleTest, ActiveVehicleIsTheMostRecentlyEnabledOrStartedThatStillQualifies) {
  gw::test::Vehicle a, b;
  start([&](gw::Scene& s) {
    a = addVehicle(s, "A", {0, 0, 0});
    b = addVehicle(s, "B", {10, 0, 0});
    // Both are switched off while the scene is built, so the first step finds no candidate.
    a.controller->setEnabled(false);
    b.controller->setEnabled(false);
  });
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* active;
  };
  const std::vector<Step> steps = {
      {"nothing enabled", [] {}, "none"},
      {"enable A", [&] { a.controller->setEnabled(true); }, "A"},
      {"enable B", [&] { b.controller->setEnabled(true); }, "B"},
      {"disable B: back to A", [&] { b.controller->setEnabled(false); }, "A"},
      {"deactivate A", [&] { a.object->setActive(false); }, "none"},
      {"activate A again", [&] { a.object->setActive(true); }, "A"},
      {"enable B again", [&] { b.controller->setEnabled(true); }, "B"},
      {"start A's running engine", [&] { a.controller->startEngine(); }, "A"},
      {"kill A's engine: still A", [&] { a.controller->killEngine(); }, "A"},
      {"destroy A: B", [&] { scene().destroy(*a.object); }, "B"},
      {"disable B", [&] { b.controller->setEnabled(false); }, "none"},
      {"start disabled B's engine", [&] { b.controller->startEngine(); }, "none"},
      {"enable B", [&] { b.controller->setEnabled(true); }, "B"},
  };
  for (const Step& s : steps) {
    s.act();
    rt().frame();  // destruction is deferred to the frame's end
    EXPECT_EQ(activeName(), s.active) << s.what;
  }
}

// A vehicle touched again moves to the front instead of being listed once more, so the list
// holds each live vehicle once however often its engine is started.
TEST_F(VehicleTest, TheRecencyListHoldsEachVehicleOnce) {
  gw::test::Vehicle a, b;
  start([&](gw::Scene& s) {
    a = addVehicle(s, "A", {0, 0, 0});
    b = addVehicle(s, "B", {10, 0, 0});
  });
  gw::RecencyList list;
  // Six touches of two vehicles, ending with A: the size must stay 2 and A must be in front.
  for (gw::test::Vehicle* v : {&a, &b, &a, &a, &b, &a})
    list.touch(*v->controller);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.mostRecentActive<gw::VehicleController>(), a.controller);
  // Disabling A doesn't touch the list; the lookup passes over A and finds B behind it.
  a.controller->setEnabled(false);
  EXPECT_EQ(list.mostRecentActive<gw::VehicleController>(), b.controller);
}

TEST_F(VehicleTest, DrivingInputReachesOnlyTheActiveVehicle) {
  gw::test::Vehicle a, b;
  start([&](gw::Scene& s) {
    a = addVehicle(s, "A", {0, 0, 0});
    b = addVehicle(s, "B", {10, 0, 0});
  });
  ASSERT_EQ(activeName(), "B");  // enabled last at load
  vehicles().setDriveInput({.throttle = 1});
  rt().runFor(1);
  EXPECT_GT(b.controller->currentSpeed(), 15.f);
  // Exact zeros are meant here: a vehicle that gets no input must not creep at all, so no
  // tolerance is given.
  EXPECT_EQ(a.controller->currentSpeed(), 0.f);
  EXPECT_EQ(a.object->transform().position(), (Vec3{0, 0, 0}));

  b.controller->setEnabled(false);  // B coasts on; A takes the input
  rt().runFor(1);
  // The throttle was not set again after the switch. A picks up the input the service still holds,
  // while B's own copy must be back at 0 although B is still rolling.
  EXPECT_GT(a.controller->currentSpeed(), 15.f);
  EXPECT_EQ(a.controller->input().throttle, 1.f);
  EXPECT_EQ(b.controller->input().throttle, 0.f);
}

TEST_F(VehicleTest, DriveInputIsClampedAndNaNIsRefused) {
  // An empty scene is enough, since the limits are applied by the service and not by a vehicle.
  start([](gw::Scene&) {});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    DriveInput given, held;
    bool error;
  };
  // The first and third numbers are limited to -1..1 and the second to 0..1, so -1 in second place
  // is held as 0. A NaN becomes 0 by itself and leaves its neighbours alone: {1, NaN, NaN} is held
  // as {1, 0, 0}.
  const std::vector<Case> cases = {
      {{2, 3, -4, true}, {1, 1, -1, true}, false},
      {{-2, -1, 4, false}, {-1, 0, 1, false}, false},
      {{0.5f, 0.25f, -0.5f, false}, {0.5f, 0.25f, -0.5f, false}, false},
      {{nan, 0.5f, 0.5f, false}, {0, 0.5f, 0.5f, false}, true},
      {{1, nan, nan, false}, {1, 0, 0, false}, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Without this, the error logged by the first NaN case would also satisfy the second.
    gw::Log::clear();
    vehicles().setDriveInput(cases[i].given);
    DriveInput held = vehicles().driveInput();
    EXPECT_EQ(held.throttle, cases[i].held.throttle) << i;
    EXPECT_EQ(held.brake, cases[i].held.brake) << i;
    EXPECT_EQ(held.steer, cases[i].held.steer) << i;
    EXPECT_EQ(held.handbrake, cases[i].held.handbrake) << i;
    EXPECT_EQ(gw::Log::contains(gw::LogLevel::Error, "is NaN"), cases[i].error) << i;
  }
}

TEST_F(VehicleTest, EngineOffDoesNotDriveAndTheOperationsWorkByName) {
  gw::test::Vehicle car;
  start([&](gw::Scene& s) { car = addVehicle(s, "Car"); });
  EXPECT_TRUE(car.controller->engineRunning());  // scene default
  // The operations are called through the class description, by the names that scene data would
  // use, rather than as C++ methods.
  const gw::ClassInfo& info = car.controller->classInfo();
  info.findOperation("KillEngine")->call(*car.controller, {});
  EXPECT_FALSE(car.controller->engineRunning());

  // Steering is held as well, to show that a dead engine leaves the wheels straight and not only
  // the car standing.
  vehicles().setDriveInput({.throttle = 1, .steer = 1});
  rt().runFor(1);
  EXPECT_EQ(car.object->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(car.controller->currentSpeed(), 0.f);
  EXPECT_EQ(car.controller->steerAngle(), 0.f);

  info.findOperation("StartEngine")->call(*car.controller, {});
  rt().runFor(1);
  EXPECT_TRUE(car.controller->engineRunning());
  EXPECT_GT(car.controller->currentSpeed(), 15.f);
}

TEST_F(VehicleTest, ThrottleAcceleratesUpToMaxSpeedAndNoFurther) {
  gw::test::Vehicle car;
  start([&](gw::Scene& s) {
    car = addVehicle(s, "Car");
    // The value must be a float literal: setField throws when the type differs from the field's.
    setField(*car.controller, "maxSpeed", 36.f);  // 10 m/s
    setField(*car.controller, "acceleration", 5.f);
  });
  vehicles().setDriveInput({.throttle = 1});
  rt().runFor(1);
  EXPECT_NEAR(car.controller->currentSpeed(), 18, 0.5);  // 5 m/s after 1 s, in km/h
  // At 5 m/s^2 the car needs 2 s to reach 10 m/s, so after 4 s in all it has been at the limit for
  // a while.
  rt().runFor(3);
  EXPECT_NEAR(car.controller->currentSpeed(), 36, 1e-3);
  float z = car.object->transform().position().z;
  rt().runFor(2);
  EXPECT_NEAR(car.controller->currentSpeed(), 36, 1e-3);
  EXPECT_NEAR(car.object->transform().position().z - z, 20, 0.05);  // 2 s at 10 m/s
}

TEST_F(VehicleTest, NegativeThrottleBrakesThenReversesToMaxReverseSpeed) {
  gw::test::Vehicle car;
  start([&](gw::Scene& s) { car = addVehicle(s, "Car"); });
  // Sets the car rolling directly, so that braking starts from a known speed.
  car.body->setVelocity({0, 0, 10});
  vehicles().setDriveInput({.throttle = -1});
  rt().runFor(0.5);  // braking at 12 m/s^2
  // 10 m/s less 12 x 0.5 leaves 4 m/s, still forwards: the throttle must brake before it reverses.
  EXPECT_NEAR(car.controller->forwardSpeed(), 4, 0.3);
  rt().runFor(6);
  // The reverse limit is 20 km/h, which is 5.56 m/s, negative because the car moves backwards.
  EXPECT_NEAR(car.controller->forwardSpeed(), -20 / 3.6f, 1e-3);
  EXPECT_NEAR(car.controller->currentSpeed(), 20, 1e-2);
}

TEST_F(VehicleTest, KinematicVehicleIsNotMovedByTheCarModel) {
  gw::test::Vehicle car;
  start([&](gw::Scene& s) {
    car = addVehicle(s, "Car", {1, 0, 2});
    car.body->setKinematic(true);
  });
  vehicles().setDriveInput({.throttle = 1, .steer = 1});
  rt().runFor(1);
  EXPECT_EQ(car.object->transform().position(), (Vec3{1, 0, 2}));
  EXPECT_EQ(car.body->velocity(), Vec3{});
  EXPECT_EQ(car.controller->currentSpeed(), 0.f);
  car.body->setKinematic(false);  // hand-back: it drives again
  rt().runFor(1);
  EXPECT_GT(car.controller->currentSpeed(), 15.f);
}

TEST_F(VehicleTest, ParkingDragStopsARollingVehicleWithinASecond) {
  gw::test::Vehicle car;
  start([&](gw::Scene& s) {
    car = addVehicle(s, "Car");
    car.body->setDrag(0.1f);
  });
  vehicles().setDriveInput({.throttle = 1});
  rt().runFor(3);
  // Makes sure there is real speed to lose: from over 40 to under 0.01 km/h is a cut of more than
  // 4000 times within the second.
  ASSERT_GT(car.controller->currentSpeed(), 40.f);
  car.controller->killEngine();  // the throttle stays held
  car.body->setDrag(10);
  rt().runFor(1);
  EXPECT_LT(car.controller->currentSpeed(), 0.01f);
  Vec3 parked = car.object->transform().position();
  // A further second with the throttle still held shows that the parked car doesn't creep.
  rt().runFor(1);
  EXPECT_NEAR(distance(car.object->transform().position(), parked), 0, 1e-3);
}

// Each case gets a scene of its own, so each car starts at rest at the origin.
TEST_F(VehicleTest, SteeringTurnsTheHeadingTheWayOfTheWheels) {
  struct Case {
    const char* what;
    float throttle, steer;
    int headingSign;  // of the heading change: positive is to the right
    int xSign;        // of the sideways drift
  };
  const std::vector<Case> cases = {
      {"forward, steer right", 1, 1, +1, +1},
      {"forward, steer left", 1, -1, -1, -1},
      {"reverse, steer right: the nose swings left", -1, 1, -1, +1},
      {"forward, straight", 1, 0, 0, 0},
  };
  // Sized before the lambdas below take references to its elements; growing it afterwards would
  // leave them dangling.
  std::vector<gw::test::Vehicle> cars(cases.size());
  std::vector<std::function<void(gw::Scene&)>> scenes;
  for (auto& car : cars)
    scenes.push_back([&car](gw::Scene& s) { car = addVehicle(s, "Car"); });
  start(scenes);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    rt().scenes().loadNow(static_cast<int>(i));
    // Set after the load, because a scene load drops held input.
    vehicles().setDriveInput({.throttle = c.throttle, .steer = c.steer});
    rt().runFor(1);
    float heading = gw::test::headingOf(cars[i].object->transform());
    float x = cars[i].object->transform().position().x;
    // The two comparisons give the sign with a dead zone: 2 degrees gives +1, -2 gives -1 and 0.2
    // gives 0. The drift below is judged the same way, with 1 cm as the limit.
    EXPECT_EQ((heading > 0.5f) - (heading < -0.5f), c.headingSign) << c.what << " " << heading;
    EXPECT_EQ((x > 0.01f) - (x < -0.01f), c.xSign) << c.what << " " << x;
  }
}

TEST_F(VehicleTest, YawRateFollowsTheBicycleModel) {
  gw::test::Vehicle car;
  start([&](gw::Scene& s) {
    car = addVehicle(s, "Car");
    setField(*car.controller, "maxSpeed", 18.f);  // 5 m/s
    setField(*car.controller, "maxSteerAngle", 30.f);
  });
  vehicles().setDriveInput({.throttle = 1});
  // Reaches the speed limit before steering, so that the yaw rate is constant over the measured
  // second.
  rt().runFor(2);
  ASSERT_NEAR(car.controller->forwardSpeed(), 5, 1e-3);
  vehicles().setDriveInput({.throttle = 1, .steer = 0.5f});
  rt().runFor(1);
  // 5 m/s / 2.5 m x tan(15 degrees) rad/s, for 1 s.
  float expected = 5 / 2.5f * std::tan(15 * gw::kDegToRad) * gw::kRadToDeg;
  // That is 2 x 0.268 = 0.536 rad, about 30.7 degrees. The wheels stand at 15 degrees because half
  // of the 30 degree maximum is asked for.
  EXPECT_NEAR(gw::test::headingOf(car.object->transform()), expected, 0.5);
  EXPECT_EQ(car.controller->steerAngle(), 15.f);
  EXPECT_NEAR(car.controller->forwardSpeed(), 5, 1e-3);  // sideways motion is not kept
}

TEST_F(VehicleTest, AWallStopsTheVehicleWhileTheThrottleIsHeld) {
  gw::test::Vehicle car;
  start([&](gw::Scene& s) {
    car = addVehicle(s, "Car");
    gw::GameObject& wall = s.createObject("Wall");
    wall.transform().setPosition({0, 0, 10});
    wall.addComponent<gw::BoxCollider>().setSize({20, 4, 1});
  });
  vehicles().setDriveInput({.throttle = 1});
  rt().runFor(5);
  // The front (2 m ahead of the centre) rests at the wall's face at z = 9.5.
  EXPECT_NEAR(car.object->transform().position().z, 7.5, 0.3);
  // The speed must be what the body really does, not what the held throttle asks for.
  EXPECT_LT(car.controller->currentSpeed(), 1.f);
}

TEST_F(VehicleTest, FaultyScenesAreReportedAndTheVehicleDoesNotDrive) {
  gw::test::Vehicle bad;
  gw::GameObject* bodiless = nullptr;
  start([&](gw::Scene& s) {
    bad = addVehicle(s, "BadCar");
    setField(*bad.controller, "wheelBase", 0.f);
    bodiless = &s.createObject("Bodiless");
    // Added without a Rigidbody, and after BadCar, so it is the active vehicle first.
    bodiless->addComponent<gw::VehicleController>();
  });
  EXPECT_TRUE(
      gw::Log::contains(gw::LogLevel::SceneError, "VehicleController.wheelBase on /BadCar"));
  vehicles().setDriveInput({.throttle = 1});
  rt().runFor(1);  // Bodiless is active: told once that it has no body
  // One error is BadCar's wheel base from the load, the other Bodiless's missing body. A report on
  // every step would push the count far past 2 in this second.
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 2u);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "/Bodiless: needs a Rigidbody"));
  EXPECT_EQ(bodiless->require<gw::VehicleController>().currentSpeed(), 0.f);
  // The throttle is still held, so BadCar stands still because of its wheel base and not for want
  // of input.
  bodiless->setActive(false);  // BadCar takes over but cannot drive
  rt().runFor(1);
  EXPECT_EQ(bad.object->transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(VehicleTest, InputModeSurvivesASceneLoadButHeldInputDoesNot) {
  gw::test::Vehicle second;
  start({[](gw::Scene& s) { addVehicle(s, "First"); },
         [&](gw::Scene& s) { second = addVehicle(s, "Second"); }});
  EXPECT_EQ(vehicles().inputMode(), gw::VehicleInputMode::TouchButtons);
  vehicles().setInputMode(gw::VehicleInputMode::Gyro);
  vehicles().setDriveInput({.throttle = 1});
  rt().scenes().loadScene(1);
  // The load asked for above is carried out by a frame, so the new scene is looked at only after
  // this.
  rt().frame();
  ASSERT_EQ(scene().buildIndex(), 1);
  EXPECT_EQ(vehicles().inputMode(), gw::VehicleInputMode::Gyro);
  // Runs without giving input again: a throttle left over from the first scene would move the
  // second car here.
  rt().runFor(1);
  EXPECT_EQ(second.controller->currentSpeed(), 0.f);  // the old level's throttle is gone
  vehicles().setDriveInput({.throttle = 1});
  rt().runFor(1);
  EXPECT_GT(second.controller->currentSpeed(), 15.f);
}

}  // namespace
