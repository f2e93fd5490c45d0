// The on-screen controls and the keys follow what the player controls: the shown panel, not
// whichever vehicle happens to be active.
#include "app/client/driving_controls.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/startup.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_input.h"
#include "platform/vehicles/character_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "support/controls_panel_fixture.h"
#include "support/runtime_fixture.h"

namespace gw::test {
namespace {

class DrivingControlsTest : public RuntimeTest {
 protected:
  // Holds `key` for a second of frames, as the client feeds its controls before each frame.
  void hold(bool client::DriveKeys::*key) {
    client::DriveKeys keys;
    keys.*key = true;
    for (int f = 0; f < 60; ++f) {
      controls.layout(rt(), screen);
      controls.apply(rt(), keys, 1.f / 60);
      rt().frame();
    }
    controls.apply(rt(), client::DriveKeys{}, 1.f / 60);
  }

  client::DrivingControls controls;
  const ScreenSize screen{1280, 720};
};

TEST_F(DrivingControlsTest, ShowWhileTheShownPanelHasSomethingToMove) {
  VehicleController* truck = nullptr;
  GameObject* walker = nullptr;
  GameObject* drivePanel = nullptr;
  GameObject* walkPanel = nullptr;
  start([&](Scene& s) {
    GameObject& t = s.createObject("Truck");
    t.addComponent<Rigidbody>();
    truck = &t.addComponent<VehicleController>();
    walker = &s.createObject("Walker");
    walker->addComponent<CharacterController>();
    walker->setActive(false);
    drivePanel = &addControlsPanel(s, "Drive", PlayerControls::Driving);
    walkPanel = &addControlsPanel(s, "Walk", PlayerControls::Walking);
    walkPanel->setActive(false);
  });
  truck->killEngine();  // as the level start leaves the player's vehicle
  rt().frame();
  auto shown = [&] {
    controls.layout(rt(), screen);
    return controls.shown();
  };

  EXPECT_FALSE(shown()) << "a vehicle waiting with its engine off, as before the player's OK";
  truck->startEngine();
  EXPECT_TRUE(shown());
  truck->killEngine();
  EXPECT_FALSE(shown()) << "parked at a zone";
  truck->startEngine();
  drivePanel->setActive(false);
  EXPECT_FALSE(shown()) << "a running vehicle whose driving controls are hidden";
  walkPanel->setActive(true);
  EXPECT_FALSE(shown()) << "walking controls with no character to walk";
  walker->setActive(true);
  EXPECT_TRUE(shown()) << "on foot";
}

// The shipped levels after the instruction's OK: the keys move what the shown canvas carries.
TEST_F(DrivingControlsTest, AfterOkTheKeysMoveWhatThePlayerControlsInTheShippedLevels) {
  struct Case {
    const char* mode;
    int level;
    const char* moves;   // the object the W key moves
    const char* stands;  // the object that stays where it was
  };
  const Case cases[] = {
      {"tunnel", 0, "/Levels/Level0/Site/TpsMan", "/Levels/Level0/Site/Pickup"},
      {"road", 0, "/Levels/Level0/Drill", "/Levels/Level0/Excavator"},
  };
  RuntimeOptions o;
  o.assetsDir = defaultAssetsDir();
  o.dataDir = dataDir();
  start(std::vector<std::function<void(Scene&)>>{}, o);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
    ASSERT_FALSE(startGame(rt(), StartPoint{"", c.mode, c.level}));
    GameObject* ok = nullptr;
    for (int f = 0; f < 60 * 40 && !(ok && ok->activeInHierarchy()); ++f) {
      rt().frame();
      ok = scene().find("/LevelInterface/Panels/InstructionPanel/Card/OkButton");
    }
    ASSERT_TRUE(ok && ok->activeInHierarchy());
    ASSERT_TRUE(UiInput::press(*ok));
    rt().frame();

    GameObject* mover = scene().find(c.moves);
    GameObject* stander = c.stands ? scene().find(c.stands) : nullptr;
    ASSERT_TRUE(mover);
    const Vec3 moverAt = mover->transform().position();
    const Vec3 standerAt = stander ? stander->transform().position() : Vec3{};
    hold(&client::DriveKeys::forward);
    // A second of W: about a metre for the slowest machine (the drill), standing still is 0.
    EXPECT_GT(distance(mover->transform().position(), moverAt), 0.5f);
    if (stander) {
      EXPECT_LT(distance(stander->transform().position(), standerAt), 0.1f);
    }
  }
}

}  // namespace
}  // namespace gw::test
