/*
 * Checks the bot that drives a vehicle or walks a character to a place. The plain steering
 * arithmetic is tested on its own first; after that, script steps are played in a running scene. A
 * fixture turns a test's cases into scenes, loads one by index, and hands a one-step script to a
 * player that writes the drive or foot input until the step finishes or fails. Building a scene
 * rewrites the fixture's object pointers, so a test must load its scene before it touches the
 * vehicle, the walker or the zone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/script_player.h"
#include "app/steering.h"
#include "app_test_json.h"
#include "app_test_script.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/character_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/controls_panel_fixture.h"
#include "support/runtime_fixture.h"

namespace {

using gw::Vec3;

// What a zone does to itself when something enters it.
enum class OnEntry {
  Stays,
  SwitchesItsColliderOff,
  HidesItself,
  DestroysItself,
  SwitchesOffAndPlacesTheMoverAway,
  SwitchesOffAndHidesTheMover
};

// Counts the trigger entries of its zone, as a mission zone of the game would see them, and then
// does what a one-shot mission zone may do to itself.
class AppTestZone : public gw::Component {
 public:
  // Adds nothing to the builder: the tests set the fields directly, through the pointer the
  // fixture keeps.
  static void describe(gw::ClassBuilder<AppTestZone>&) {}
  void onTriggerEnter(gw::Collider& other) override {
    // Counted before anything else, because the cases below may switch off or destroy the object
    // this component sits on.
    ++entered;
    switch (onEntry) {
      case OnEntry::Stays:
        break;
      case OnEntry::SwitchesItsColliderOff:
        gameObject().getComponent<gw::BoxCollider>()->setEnabled(false);
        break;
      case OnEntry::HidesItself:
        gameObject().setActive(false);
        break;
      case OnEntry::DestroysItself:
        // The fixture's zone pointer must not be used after this until another scene is loaded;
        // the test that picks this case reads just the player and the drive input afterwards.
        gameObject().scene().destroy(gameObject());
        break;
      case OnEntry::SwitchesOffAndPlacesTheMoverAway:
        gameObject().getComponent<gw::BoxCollider>()->setEnabled(false);
        // About 54 m from a zone at (0, 0, 15), where the test puts it, so the mover's position
        // after this frame no longer shows that it arrived.
        other.gameObject().transform().setPosition({30, 0, -30});
        break;
      case OnEntry::SwitchesOffAndHidesTheMover:
        gameObject().getComponent<gw::BoxCollider>()->setEnabled(false);
        other.gameObject().setActive(false);
        break;
    }
  }
  int entered = 0;
  OnEntry onEntry = OnEntry::Stays;
};
GW_REGISTER(AppTestZone)

TEST(Steering, SteersTowardsTheSideOfTheTargetAndSlowsForTurnsAndArrival) {
  struct Case {
    Vec3 target;
    float speed;
    // 1 is right, -1 is left; 0 marks a target on the vehicle's axis, where the size of the steer
    // is checked and not its side.
    float steerSign;
    bool fullThrottle;
    bool brakes;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, 50}, 10, 0, true, false, "straight ahead, far"},
      {{50, 0, 50}, 10, 1, false, false, "ahead to the right"},
      {{-50, 0, 50}, 10, -1, false, false, "ahead to the left"},
      {{0, 0, -50}, 10, 0, false, false, "behind: slow"},
      {{0, 0, 5}, 12, 0, false, true, "close and fast: brake"},
      {{0, 0, 5}, 1, 0, false, false, "close and slow: creep on"},
  };
  for (const Case& c : cases) {
    gw::SteerCommand s = gw::steerTowards({0, 0, 0}, {0, 0, 1}, c.target, c.speed);
    if (c.steerSign == 0) {
      // Dead ahead needs no steer and dead behind needs full steer. Either side will do for the
      // latter, hence the absolute value: (0, 0, -50) expects 1, (0, 0, 5) expects 0.
      EXPECT_NEAR(std::abs(s.steer), c.target.z < 0 ? 1.f : 0.f, 1e-5) << c.what;
    } else {
      // The sign folds both sides into one check: for (-50, 0, 50) a steer of -1 times -1 gives 1.
      // A target 45 degrees off already takes full steer.
      EXPECT_GT(s.steer * c.steerSign, 0.99f) << c.what;
    }
    // Comparing truth values makes a false in the table a check too: full throttle, or any
    // braking, must then be absent.
    EXPECT_EQ(s.throttle == 1, c.fullThrottle) << c.what;
    EXPECT_EQ(s.brake > 0, c.brakes) << c.what;
    if (c.brakes) {
      EXPECT_EQ(s.throttle, 0) << c.what;
    }
  }
  // The height of 5 is ignored: on the ground (1, 1) lies 45 degrees to the right of +z, and right
  // is positive.
  EXPECT_NEAR(gw::signedGroundAngle({0, 0, 1}, {1, 5, 1}), 45, 1e-4);
  // A direction straight up has no ground part and so no angle; the result is a plain 0.
  EXPECT_EQ(gw::signedGroundAngle({0, 1, 0}, {1, 0, 0}), 0);
}

class DriveToTest : public gw::test::RuntimeTest {
 protected:
  // These point into the scene built last. The build below sets either the vehicle or the walker,
  // so the other one stays null.
  gw::GameObject* vehicle = nullptr;
  gw::GameObject* walker = nullptr;
  AppTestZone* zone = nullptr;

  // A scene per zone position: a vehicle at the origin heading +z, a 4 x 3 x 4 trigger zone
  // /Zones/Park there, and a door with no zone at (5, 0, 8); with `onFoot` a character stands at
  // the origin instead of the vehicle. /Controls shows the driving controls, or the walking ones
  // with `onFoot`. The first scene is loaded.
  void build(std::vector<Vec3> zonesAt, bool onFoot = false) {
    std::vector<std::function<void(gw::Scene&)>> scenes;
    for (Vec3 at : zonesAt) {
      // The position and onFoot are captured by value because the function may run at a later
      // load, when build has returned and its locals are gone.
      scenes.push_back([=, this](gw::Scene& s) {
        if (onFoot) {
          walker = &s.createObject("Walker");
          walker->addComponent<gw::CharacterController>();
        } else {
          vehicle = &s.createObject("Dozer");
          vehicle->addComponent<gw::Rigidbody>();
          vehicle->addComponent<gw::BoxCollider>().setSize({2, 1.5f, 4});
          vehicle->addComponent<gw::VehicleController>();
        }
        gw::GameObject& zones = s.createObject("Zones");
        gw::GameObject& park = s.createObject("Park", &zones);
        park.transform().setPosition(at);
        auto& box = park.addComponent<gw::BoxCollider>();
        box.setSize({4, 3, 4});
        // A driveTo step towards the zone ends on entering a trigger; a solid box would be
        // something to bump into instead.
        box.setTrigger(true);
        zone = &park.addComponent<AppTestZone>();
        s.createObject("Door").transform().setPosition({5, 0, 8});
        gw::test::addControlsPanel(
            s, "Controls", onFoot ? gw::PlayerControls::Walking : gw::PlayerControls::Driving);
      });
    }
    start(std::move(scenes));
  }
  gw::ScriptPlayer player(const std::string& steps) { return gw::test::scriptPlayer(steps); }
  // Gives the clock's time at the end, not a duration. A test that plays in several scenes
  // subtracts the time at which it began.
  double play(gw::ScriptPlayer& p) { return gw::test::playToEnd(rt(), p); }
  gw::Vehicles& vehicles() { return rt().service<gw::Vehicles>(); }
};

TEST_F(DriveToTest, DrivesIntoTheTriggerZoneAheadOrBehind) {
  // The vehicle heads +z, so the second zone, at z = -30, makes it turn round first.
  build({{25, 0, 40}, {-15, 0, -30}});
  for (int i = 0; i < 2; ++i) {
    rt().scenes().loadNow(i);
    gw::ScriptPlayer p = player(R"([{"driveTo": "/Zones/Park", "timeout": 60}])");
    double begin = rt().clock().unscaledTime();
    double end = play(p) - begin;
    ASSERT_TRUE(p.finished()) << p.error();
    EXPECT_LT(end, 30) << i;
    // One more frame, so that the entry is counted even if the step ended a little ahead of the
    // trigger event.
    rt().frame();
    EXPECT_GE(zone->entered, 1) << "the zone saw the vehicle arrive";
    EXPECT_EQ(vehicles().driveInput().throttle, 0) << "the bot lets go on arrival";
  }
}

TEST_F(DriveToTest, AZoneThatIsSwitchedOffCannotBeEntered) {
  build({{0, 0, 10}});
  zone->gameObject().setActive(false);
  gw::ScriptPlayer p = player(R"([{"driveTo": "/Zones/Park", "timeout": 4}])");
  play(p);
  EXPECT_TRUE(p.failed()) << "the bot drove over the hidden zone without arriving";
  zone->gameObject().setActive(true);
  // The second player carries on in the same scene, from wherever the first drive left the
  // vehicle. It may have to come back to the zone, which is why it gets 30 s instead of 4.
  gw::ScriptPlayer again = player(R"([{"driveTo": "/Zones/Park", "timeout": 30}])");
  play(again);
  EXPECT_TRUE(again.finished()) << again.error();
}

TEST_F(DriveToTest, EndsOnArrivalWhateverAOneShotZoneDoesToItselfOnEntry) {
  struct Case {
    OnEntry onEntry;
    const char* what;
  };
  const Case cases[] = {
      {OnEntry::SwitchesItsColliderOff, "switches its collider off"},
      {OnEntry::HidesItself, "deactivates its object"},
      {OnEntry::DestroysItself, "destroys its object"},
      {OnEntry::SwitchesOffAndPlacesTheMoverAway, "parks the vehicle elsewhere"},
  };
  // Four equal scenes, one per case and in the same order, since an entry spoils the zone or moves
  // the vehicle.
  build({{0, 0, 15}, {0, 0, 15}, {0, 0, 15}, {0, 0, 15}});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    rt().scenes().loadNow(static_cast<int>(i));
    // Must follow the load, which creates a new zone with onEntry back at Stays.
    zone->onEntry = c.onEntry;
    gw::ScriptPlayer p = player(R"([{"driveTo": "/Zones/Park", "timeout": 20}])");
    double begin = rt().clock().unscaledTime();
    double took = play(p) - begin;
    EXPECT_TRUE(p.finished()) << p.error();
    EXPECT_LT(took, 15) << "the step ends on arrival, not at its timeout";
    EXPECT_EQ(vehicles().driveInput().throttle, 0) << "the bot lets go on arrival";
  }
}

TEST_F(DriveToTest, EndsOnArrivalWhenTheZoneTakesTheCharacterAway) {
  // A worker getting into a vehicle: the zone hides the character in the frame it walks in.
  build({{0, 0, 8}}, true);
  // The fixture gives the walker a controller alone, while a trigger entry is reported with a
  // collider. The body is kinematic so that forces do not move it while the controller walks it.
  walker->addComponent<gw::Rigidbody>().setKinematic(true);
  walker->addComponent<gw::BoxCollider>().setSize({0.7f, 1.9f, 0.5f});
  zone->onEntry = OnEntry::SwitchesOffAndHidesTheMover;
  gw::ScriptPlayer p = player(R"([{"walkTo": "/Zones/Park", "timeout": 10}])");
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
  // Exactly one: the zone switches its collider off at the first entry.
  EXPECT_EQ(zone->entered, 1);
  EXPECT_FALSE(walker->activeSelf());
  EXPECT_EQ(vehicles().footInput().move, 0) << "the bot lets go on arrival";
}

TEST_F(DriveToTest, FailsAtTheTimeoutSayingHowFarItGot) {
  build({{0, 0, 200}});
  gw::ScriptPlayer p = player(R"([{"driveTo": "/Zones/Park", "timeout": 0.5}])");
  double end = play(p);
  EXPECT_TRUE(p.failed());
  // The clock of a fresh runtime starts at zero, so the end time is the duration here.
  EXPECT_NEAR(end, 0.5, 1e-6);
  // Just the leading digits are matched. In half a second the vehicle covers a few metres of the
  // 200 at most, so the distance left starts with 19, and its exact value is left to the physics.
  EXPECT_NE(p.error().find("timed out after 0.5 s, 19"), std::string::npos) << p.error();
  EXPECT_NE(p.error().find(" m from /Zones/Park"), std::string::npos) << p.error();
  EXPECT_EQ(vehicles().driveInput().throttle, 0) << "a failed step lets go of the input";
}

TEST_F(DriveToTest, DriveHoldsTheInputForItsTimeThenReleasesIt) {
  // The zone is 200 m away to keep it out of the drive.
  build({{0, 0, 200}});
  gw::ScriptPlayer p = player(R"([{"drive": {"throttle": 1}, "seconds": 2}])");
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
  EXPECT_GT(vehicle->transform().position().z, 5);
  EXPECT_EQ(vehicles().driveInput().throttle, 0);
}

TEST_F(DriveToTest, WalksTheCharacterToAnObjectWithoutAZone) {
  build({{0, 0, 200}}, true);
  gw::ScriptPlayer p = player(R"([{"walkTo": "/Door", "timeout": 20, "radius": 1}])");
  play(p);
  ASSERT_TRUE(p.finished()) << p.error();
  Vec3 d = walker->transform().position() - Vec3{5, 0, 8};
  // Without a zone, arrival goes by distance. The walker starts about 9.4 m from the door and must
  // end within the step's radius of 1 m, measured on the ground with height left out.
  EXPECT_LE(std::hypot(d.x, d.z), 1.0f);
  EXPECT_EQ(vehicles().footInput().move, 0);
}

}  // namespace

// A running vehicle and a character side by side, as in a level where the worker walks past the
// pickup, with the driving and the walking controls as two panels of which one shows.
class ScriptRoutingTest : public DriveToTest {
 protected:
  gw::GameObject* drivePanel = nullptr;
  gw::GameObject* walkPanel = nullptr;

  // One scene per entry of `shown`; the first is loaded.
  void build(std::vector<gw::PlayerControls> shown) {
    // Hides the base class's build, so these scenes have no trigger zone and the zone pointer
    // stays null.
    std::vector<std::function<void(gw::Scene&)>> scenes;
    for (gw::PlayerControls controls : shown)
      scenes.push_back([this, controls](gw::Scene& s) { fill(s, controls); });
    start(std::move(scenes));
  }
  void fill(gw::Scene& s, gw::PlayerControls shown) {
    {
      vehicle = &s.createObject("Dozer");
      vehicle->addComponent<gw::Rigidbody>();
      vehicle->addComponent<gw::BoxCollider>().setSize({2, 1.5f, 4});
      vehicle->addComponent<gw::VehicleController>();
      walker = &s.createObject("Walker");
      // Straight in line with the door and 5 m beside the vehicle, which is 2 m wide, so that
      // neither gets in the other's way.
      walker->transform().setPosition({-5, 0, 0});
      walker->addComponent<gw::CharacterController>();
      s.createObject("Door").transform().setPosition({-5, 0, 8});
      // Both panels exist in each scene and one is made active, so that the shown controls are
      // what differs between cases, not the objects present.
      drivePanel = &gw::test::addControlsPanel(s, "DriveControls", gw::PlayerControls::Driving);
      walkPanel = &gw::test::addControlsPanel(s, "WalkControls", gw::PlayerControls::Walking);
      drivePanel->setActive(shown == gw::PlayerControls::Driving);
      walkPanel->setActive(shown == gw::PlayerControls::Walking);
    }
  }
};

TEST_F(ScriptRoutingTest, ScriptsDriveAndWalkOnlyWhatTheShownControlsCarry) {
  using gw::PlayerControls;
  struct Case {
    PlayerControls shown;
    const char* step;
    const char* error;  // empty: the step passes
    bool vehicleMoves;
    bool walkerMoves;
  };
  const Case cases[] = {
      {PlayerControls::Walking, R"({"walkTo": "/Door", "timeout": 10, "radius": 1})", "", false,
       true},
      {PlayerControls::Walking, R"({"drive": {"throttle": 1}, "seconds": 1})",
       "the driving controls are not shown", false, false},
      {PlayerControls::Walking, R"({"driveTo": "/Door", "timeout": 5})",
       "the driving controls are not shown", false, false},
      {PlayerControls::Driving, R"({"drive": {"throttle": 1}, "seconds": 1})", "", true, false},
      {PlayerControls::Driving, R"({"walkTo": "/Door", "timeout": 5})",
       "the on-foot controls are not shown", false, false},
  };
  std::vector<PlayerControls> shown;
  for (const Case& c : cases)
    shown.push_back(c.shown);
  build(shown);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.step);
    rt().scenes().loadNow(static_cast<int>(i));
    // Taken after the load, which replaces both objects.
    const Vec3 vehicleAt = vehicle->transform().position();
    const Vec3 walkerAt = walker->transform().position();
    gw::ScriptPlayer p = player(std::string("[") + c.step + "]");
    play(p);
    // Runs on for half a second after the step, so that a late movement shows up in the distances
    // below as well.
    rt().runFor(0.5);
    // An empty text starts with its terminating zero, so this reads false for the steps that
    // should pass.
    if (*c.error) {
      EXPECT_TRUE(p.failed());
      EXPECT_NE(p.error().find(c.error), std::string::npos) << p.error();
    } else {
      EXPECT_TRUE(p.finished()) << p.error();
    }
    // More than 1 m counts as moving, which leaves room for a little settling. A walk to the door
    // covers about 7 m: from 8 m away to within its radius of 1. Both objects are checked in each
    // case, so a step that moves the wrong one fails too.
    EXPECT_EQ(distance(vehicle->transform().position(), vehicleAt) > 1, c.vehicleMoves);
    EXPECT_EQ(distance(walker->transform().position(), walkerAt) > 1, c.walkerMoves);
  }
}

TEST_F(ScriptRoutingTest, HidingTheDrivingControlsLetsGoOfTheHeldThrottle) {
  build({gw::PlayerControls::Driving});
  gw::ScriptPlayer p = player(R"([{"drive": {"throttle": 1}, "seconds": 3}])");
  // Ticked by hand, because playing to the end would not stop in the middle of the step. The tick
  // comes before the frame so that the frame runs with the input the player has just set.
  for (int i = 0; i < 60; ++i) {
    p.tick(rt());
    rt().frame();
  }
  ASSERT_EQ(vehicles().driveInput().throttle, 1);
  drivePanel->setActive(false);  // a parking zone takes the driving controls away
  // No frame follows: the throttle must be gone after this tick alone.
  p.tick(rt());
  EXPECT_EQ(vehicles().driveInput().throttle, 0);
  EXPECT_TRUE(p.running()) << "the player holds on; the vehicle just no longer hears it";
}
