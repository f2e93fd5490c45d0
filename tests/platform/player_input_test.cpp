// The player's input reaches what the shown controls panel carries, and nothing else.
#include "platform/vehicles/player_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vehicles/character_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/controls_panel_fixture.h"
#include "support/runtime_fixture.h"
#include "vehicle_test_scene.h"

namespace {

using gw::PlayerControls;
using gw::Vec3;

// How the scene's one controls panel stands.
enum class Panel { DrivingShown, WalkingShown, DrivingUnderHiddenParent, DrivingDisabled, None };

// Fixture that sets truck and walker anew with each scene it fills, so after a load both point at
// the objects of the newest scene.
class PlayerInputTest : public gw::test::RuntimeTest {
 protected:
  gw::test::Vehicle truck;
  gw::CharacterController* walker = nullptr;

  // A running truck at the origin and a walker beside it, with one panel as `panel` says.
  void fill(gw::Scene& s, Panel panel) {
    truck = gw::test::addVehicle(s, "Truck");
    gw::GameObject& man = s.createObject("Walker");
    man.transform().setPosition({6, 0, 0});
    walker = &man.addComponent<gw::CharacterController>();
    // Truck and walker exist by now, so without a panel there is still something that could move.
    if (panel == Panel::None) return;
    gw::GameObject& canvas = s.createObject("Canvas");
    gw::GameObject& controls = gw::test::addControlsPanel(
        s, "Controls",
        panel == Panel::WalkingShown ? PlayerControls::Walking : PlayerControls::Driving, &canvas);
    // Here the panel itself stays active and enabled and only its parent is off; the disabled case
    // below turns off the component and leaves both objects active.
    if (panel == Panel::DrivingUnderHiddenParent) canvas.setActive(false);
    if (panel == Panel::DrivingDisabled)
      controls.getComponent<gw::ControlsPanel>()->setEnabled(false);
  }
  gw::PlayerInput& input() { return rt().service<gw::PlayerInput>(); }
};

TEST_F(PlayerInputTest, DrivingAndWalkingReachOnlyWhatTheShownPanelCarries) {
  struct Case {
    const char* what;
    Panel panel;
    bool truckMoves;
    bool walkerMoves;
  };
  const Case cases[] = {
      {"driving controls shown", Panel::DrivingShown, true, false},
      {"walking controls shown: the running truck beside the worker stays", Panel::WalkingShown,
       false, true},
      {"driving controls under a hidden canvas", Panel::DrivingUnderHiddenParent, false, false},
      {"driving panel switched off", Panel::DrivingDisabled, false, false},
      {"no controls panel at all", Panel::None, false, false},
  };
  // One builder for each case in the same order, so the index of a case is also the number of its
  // scene.
  std::vector<std::function<void(gw::Scene&)>> scenes;
  // The panel is copied into the lambda because the builder runs later, when its scene loads.
  for (const Case& c : cases)
    scenes.push_back([this, panel = c.panel](gw::Scene& s) { fill(s, panel); });
  start(std::move(scenes));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    rt().scenes().loadNow(static_cast<int>(i));
    rt().frame();
    // Positions are taken after one frame, so whatever the first frame moves does not count.
    const Vec3 truckAt = truck.object->transform().position();
    const Vec3 walkerAt = walker->transform().position();
    for (int f = 0; f < 60; ++f) {
      // Both inputs are sent on all 60 frames whatever the case, so only the panel can decide who
      // moves.
      input().drive({1, 0, 0, false});
      input().walk({1, 0, 0});
      rt().frame();
    }
    // More than 0.5 counts as moving, which leaves room for small shifts of a standing body. The
    // same two flags then serve as the expected answers of shows().
    EXPECT_EQ(distance(truck.object->transform().position(), truckAt) > 0.5f, c.truckMoves)
        << c.what;
    EXPECT_EQ(distance(walker->transform().position(), walkerAt) > 0.5f, c.walkerMoves) << c.what;
    EXPECT_EQ(input().shows(PlayerControls::Driving), c.truckMoves) << c.what;
    EXPECT_EQ(input().shows(PlayerControls::Walking), c.walkerMoves) << c.what;
  }
}

TEST_F(PlayerInputTest, InputSentWhileItsPanelIsHiddenLetsGoOfWhatWasHeld) {
  start([this](gw::Scene& s) { fill(s, Panel::DrivingShown); });
  gw::Vehicles& vehicles = rt().service<gw::Vehicles>();
  // Canvas is the parent of the panel, so switching it hides the controls without touching the
  // panel's own state.
  gw::GameObject& controls = *scene().find("/Canvas");
  input().drive({1, 0, 0.5f, true});
  EXPECT_EQ(vehicles.driveInput().throttle, 1);
  controls.setActive(false);
  input().drive({1, 0, 0.5f, true});
  EXPECT_EQ(vehicles.driveInput().throttle, 0);
  EXPECT_EQ(vehicles.driveInput().steer, 0);
  EXPECT_FALSE(vehicles.driveInput().handbrake);
  controls.setActive(true);
  input().drive({1, 0, 0.5f, true});
  EXPECT_EQ(vehicles.driveInput().throttle, 1) << "shown again, the controls drive again";
}

TEST_F(PlayerInputTest, InputHeldWithoutRepeatsStopsWhileItsPanelHidesAndDrivesOnceItShows) {
  start([this](gw::Scene& s) { fill(s, Panel::DrivingShown); });
  gw::Vehicles& vehicles = rt().service<gw::Vehicles>();
  gw::GameObject& controls = *scene().find("/Canvas");
  input().drive({1, 0, 0.5f, true});  // sent once, as a script holds it
  controls.setActive(false);
  // No drive call came after the hiding, so the zero must follow from the panel's state alone.
  EXPECT_EQ(vehicles.driveInput().throttle, 0) << "hidden, the held throttle reaches nothing";
  EXPECT_FALSE(vehicles.driveInput().handbrake);
  controls.setActive(true);
  EXPECT_EQ(vehicles.driveInput().throttle, 1) << "shown again, the held throttle drives again";
  EXPECT_EQ(vehicles.driveInput().steer, 0.5f);
  // A default input replaces the held one while the panel is shown; hiding and showing again must
  // not bring back the throttle of 1.
  input().drive({});
  controls.setActive(false);
  controls.setActive(true);
  EXPECT_EQ(vehicles.driveInput().throttle, 0) << "let go, it stays let go";
}

TEST_F(PlayerInputTest, AThrottleHeldInOneSceneDoesNotDriveTheNextWhenItsPanelShows) {
  start([this](gw::Scene& s) { fill(s, Panel::DrivingShown); });
  input().drive({1, 0, 0, false});
  ASSERT_TRUE(rt().scenes().loadNow(0));
  rt().frame();
  gw::GameObject& controls = *scene().find("/Canvas");
  // Within one scene this hide and show brings a held throttle back, so here it would reveal one
  // kept from the scene before.
  controls.setActive(false);
  controls.setActive(true);
  EXPECT_EQ(rt().service<gw::Vehicles>().driveInput().throttle, 0);
}

}  // namespace
