/*
 * Drives LevelManager in a menu scene built in code and checks what its operations leave in the
 * buttons, panels, static game state, ad calls, log and analytics file. A test sets any overrides
 * first, then startMenu starts the runtime and loads the menu, whose builder refills the shared
 * Menu record on each load. Tests call the manager's operations directly and step frames where an
 * effect comes later. Ad calls add up over a run, so tests that compare exact calls after an
 * operation clear them just before it.
 */
#include "frontend/level_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/ui/button.h"
#include "state/common_info.h"
#include "state/progress.h"
#include "support/level_fixture.h"

namespace {

using gw::AdCall;

// Build indices follow the list given to start: 0 is the splash, 1 the menu, and 2, 3 and 4 the
// road, tunnel and snow scenes.
constexpr int kMenuScene = 1;
constexpr int kButtonsPerMode = 10;

// Pointers to objects the scene owns. They hold only until the menu is loaded again, when the
// builder fills in new ones.
struct Menu {
  LevelManager* manager = nullptr;
  gw::GameObject* loadingPanel = nullptr;
  gw::GameObject* modePanel = nullptr;
  gw::GameObject* advertisePanel = nullptr;
  std::vector<gw::GameObject*> road, tunnel, snow;
};

// A level button: a Button with children "Marker0" and "Marker1". The scene starts each one the
// other way round from a fresh install (button 0 locked, the others open), so a set-up that
// leaves a button alone shows; the marker that is not the lock stays shown.
gw::GameObject& levelButton(gw::Scene& s, const std::string& name, int i, int lockChild) {
  gw::GameObject& b = s.createObject(name);
  b.addComponent<gw::Button>().setInteractable(i != 0);
  for (int c = 0; c < 2; ++c) {
    // The marker that is not the lock is shown on each button; the lock is shown on button 0
    // alone. With lockChild 1, button 3 starts with Marker0 shown and Marker1 hidden.
    s.createObject("Marker" + std::to_string(c), &b).setActive(c != lockChild || i == 0);
  }
  return b;
}

// Holds the menu's objects and two hooks, buttonsPerMode_ and adjust_, which the scene builder
// reads, so a test must set them before startMenu.
class LevelManagerTest : public gw::test::GameTest {
 protected:
  // The menu at build index 1, between an empty splash and empty level scenes.
  Menu& startMenu(gw::RuntimeOptions options = {}) {
    auto menu = [this](gw::Scene& s) {
      // The builder runs again on each load, so the old pointers are dropped first; otherwise the
      // button lists would grow with objects of an earlier scene.
      menu_ = Menu{};
      gw::GameObject& o = s.createObject("LevelManager");
      LevelManager& m = o.addComponent<LevelManager>();
      menu_.manager = &m;
      menu_.loadingPanel = &s.createObject("LoadingPanel");
      menu_.modePanel = &s.createObject("ModePanel");
      menu_.advertisePanel = &s.createObject("AdvertisePanel");
      // All panels start hidden, so one that is seen active was shown by an operation under test.
      for (auto* p : {menu_.loadingPanel, menu_.modePanel, menu_.advertisePanel})
        p->setActive(false);
      m.loadingPanel = menu_.loadingPanel;
      m.modePanel = menu_.modePanel;
      m.advertisePanel = menu_.advertisePanel;
      for (int i = 0; i < buttonsPerMode_; ++i) {
        std::string n = std::to_string(i);
        // Road buttons carry their lock as child 0, tunnel and snow buttons as child 1; the tests
        // pick lockChild to match.
        menu_.road.push_back(&levelButton(s, "Road" + n, i, 0));
        menu_.tunnel.push_back(&levelButton(s, "Tunnel" + n, i, 1));
        menu_.snow.push_back(&levelButton(s, "Snow" + n, i, 1));
        m.roadConstructionModeLevelButton.push_back(menu_.road.back());
        m.tunnelConstructionModeLevelButton.push_back(menu_.tunnel.back());
        m.snowModeLevelButton.push_back(menu_.snow.back());
      }
      // Runs after all references are wired, so a test can break one of them without the builder
      // writing over it.
      if (adjust_) adjust_(m);
    };
    auto empty = [](gw::Scene&) {};
    start({empty, menu, empty, empty, empty}, std::move(options));
    rt().scenes().loadNow(kMenuScene);
    // A reference to the member, not a copy, so it shows the new objects after a later load.
    return menu_;
  }

  std::vector<std::string> analyticsEvents() {
    // One entry per line of the file. A file that cannot be opened gives an empty list, which is
    // what the failed dependency check expects.
    std::ifstream in(rt().service<gw::Analytics>().file());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  Menu menu_;
  int buttonsPerMode_ = kButtonsPerMode;
  std::function<void(LevelManager&)> adjust_;
};

TEST_F(LevelManagerTest, ModeSetUpOpensTheButtonsUpToTheStoredProgress) {
  struct Case {
    Modes mode;
    int progress;
  };
  // Progress is the highest open index, not a count: 0 opens button 0 alone and 3 opens buttons 0
  // to 3. Road at 10 goes past the last index, 9, and must open all ten without a fault.
  const Case cases[] = {
      {Modes::roadConstructionMode, 0},
      {Modes::tunnelConstructionMode, 0},
      {Modes::snowMode, 0},
      {Modes::tunnelConstructionMode, 2},
      {Modes::snowMode, 3},
      {Modes::roadConstructionMode, 10},
  };
  startMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << modeName(c.mode) << " progress " << c.progress);
    Menu& menu = menu_;
    rt().scenes().loadNow(kMenuScene);  // every case starts from the scene's buttons
    // Stored before the mode operation below, which is the step expected to turn the progress into
    // open and locked buttons.
    rt().prefs().setInt(progress::key(c.mode), c.progress);
    // Another mode before, to see the set-up write its own.
    CommonInfo::currentMode =
        c.mode == Modes::snowMode ? Modes::roadConstructionMode : Modes::snowMode;
    std::vector<gw::GameObject*>* buttons = nullptr;
    int lockChild = 1;
    switch (c.mode) {
      case Modes::roadConstructionMode:
        menu.manager->RoadConstruction();
        buttons = &menu.road;
        lockChild = 0;
        break;
      case Modes::tunnelConstructionMode:
        menu.manager->TunnelConstruction();
        buttons = &menu.tunnel;
        break;
      case Modes::snowMode:
        menu.manager->SnowModeConstruction();
        buttons = &menu.snow;
        break;
    }
    EXPECT_EQ(CommonInfo::currentMode, c.mode);
    for (int i = 0; i < kButtonsPerMode; ++i) {
      SCOPED_TRACE(i);
      gw::GameObject& b = *(*buttons)[static_cast<std::size_t>(i)];
      // The scene starts the other way round, so at progress 0 every button has to be changed for
      // these checks to hold.
      bool open = i <= c.progress;
      EXPECT_EQ(b.getComponent<gw::Button>()->interactable(), open);
      // The lock shows exactly when the button cannot be pressed.
      EXPECT_EQ(b.child(static_cast<std::size_t>(lockChild)).activeSelf(), !open);
      // The other child stays shown on open and locked buttons alike, so hiding the wrong marker
      // fails here.
      EXPECT_TRUE(b.child(static_cast<std::size_t>(1 - lockChild)).activeSelf());
    }
    // Puts the mode back to no progress, so a later case does not meet what this one stored.
    rt().prefs().setInt(progress::key(c.mode), 0);
  }
}

TEST_F(LevelManagerTest, AModeWithoutButtonsOnlySetsTheMode) {
  buttonsPerMode_ = 0;
  Menu& menu = startMenu();
  // A mode other than snow, so the check below sees a real change.
  CommonInfo::currentMode = Modes::roadConstructionMode;
  menu.manager->SnowModeConstruction();
  EXPECT_EQ(CommonInfo::currentMode, Modes::snowMode);
  // An empty button list is a valid menu and must not be logged as a scene error.
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

TEST_F(LevelManagerTest, ABrokenLevelButtonIsReportedAndTheOthersAreStillSetUp) {
  // The gap is at index 1, so most of the list still lies behind it.
  adjust_ = [](LevelManager& m) { m.roadConstructionModeLevelButton[1] = nullptr; };
  Menu& menu = startMenu();
  menu.manager->RoadConstruction();
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "(RoadConstruction)"));
  // These buttons start open and unlocked in the scene, so finding them locked shows that the
  // set-up went on past the broken entry.
  for (int i = 2; i < kButtonsPerMode; ++i) {
    EXPECT_FALSE(
        menu.road[static_cast<std::size_t>(i)]->getComponent<gw::Button>()->interactable());
    EXPECT_TRUE(menu.road[static_cast<std::size_t>(i)]->child(0).activeSelf());
  }
}

TEST_F(LevelManagerTest, ALevelPressShowsTheLoadingPanelAndLoadsTheLevelInTheBackgroundLater) {
  struct Case {
    void (LevelManager::*select)(int32_t);
    int scene;
  };
  const Case cases[] = {{&LevelManager::LevelSelectionRoad, 2},
                        {&LevelManager::LevelSelectionTunnel, 3},
                        {&LevelManager::LevelSelectionSnow, 4}};
  startMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Menu& menu = menu_;
    rt().scenes().loadNow(kMenuScene);
    rt().frame();
    // The same mode for all three cases, so a road or snow press that changed the mode would be
    // noticed.
    CommonInfo::currentMode = Modes::tunnelConstructionMode;
    // The first frame after a load makes the menu ask for its top banner; clearing after that
    // frame leaves only the calls of the press.
    ads().clearCalls();
    // Read after the menu load, so that load does not count as the switch waited for below.
    std::size_t switches = rt().scenes().switches();
    double t0 = now();
    (menu.manager->*c.select)(6);
    EXPECT_TRUE(menu.loadingPanel->activeSelf());
    EXPECT_EQ(CommonInfo::currentLevel, 6);
    EXPECT_EQ(CommonInfo::currentMode, Modes::tunnelConstructionMode);  // left to the mode set-up
    // The vector comparison fixes the order as well as the set: the interstitial is asked for
    // before the rectangle.
    EXPECT_EQ(ads().calls(),
              (std::vector<AdCall>{AdCall::ShowInterstitial, AdCall::ShowBottomLeftRectangle}));
    auto switched = runUntil([&] { return rt().scenes().switches() > switches; }, 5);
    // The switch comes two seconds after the press plus the frames a background load takes, so a
    // change to either moves the expected time.
    EXPECT_TRUE(seenAt(switched, t0 + 2 + gw::SceneManager::kBackgroundLoadFrames * kFrame));
    EXPECT_EQ(rt().scenes().activeBuildIndex(), c.scene);
  }
}

TEST_F(LevelManagerTest, WithoutAnAdServiceALevelPressAsksOnlyForTheInterstitial) {
  gw::RuntimeOptions options;
  // The option has to be in place when the runtime starts. The interstitial is still requested
  // without the service, but the rectangle is not.
  options.adsAvailable = false;
  Menu& menu = startMenu(options);
  rt().frame();
  ads().clearCalls();
  menu.manager->LevelSelectionRoad(0);
  EXPECT_EQ(ads().calls(), std::vector<AdCall>{AdCall::ShowInterstitial});
  // Just long enough for the two-second wait and the background load to finish, so the road scene
  // is active.
  rt().runFor(2.1);
  EXPECT_EQ(rt().scenes().activeBuildIndex(), 2);
}

TEST_F(LevelManagerTest, PlayAndModeExitOpenAndCloseTheModePanelBehindAnAdBreak) {
  struct Case {
    void (LevelManager::*op)();
    bool modePanelAfter;
  };
  const Case cases[] = {{&LevelManager::Play, true}, {&LevelManager::ModeExit, false}};
  Menu& menu = startMenu();
  rt().frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modePanelAfter);
    // The panel starts in the opposite state, so its final state can only come from the operation.
    menu.modePanel->setActive(!c.modePanelAfter);
    ads().clearCalls();
    double t0 = now();
    (menu.manager->*c.op)();
    EXPECT_TRUE(menu.advertisePanel->activeSelf());
    EXPECT_EQ(ads().calls(), std::vector<AdCall>{AdCall::ShowBottomLeftRectangle});
    // The break has three steps: the rectangle at once, the interstitial one second later, and the
    // close three seconds after the press.
    EXPECT_TRUE(seenAt(runUntil([&] { return ads().calls().size() == 2; }), t0 + 1));
    EXPECT_EQ(ads().calls().back(), AdCall::ShowInterstitial);
    EXPECT_TRUE(seenAt(runUntil([&] { return !menu.advertisePanel->activeSelf(); }), t0 + 3));
    // The rectangle's banner is hidden by the time the advertise panel closes, and that must be
    // the last ad call.
    EXPECT_EQ(ads().calls().back(), AdCall::HideBottomLeftBanner);
    // Checked once the break is over, so it says nothing about when during the break the mode
    // panel changes.
    EXPECT_EQ(menu.modePanel->activeSelf(), c.modePanelAfter);
  }
}

TEST_F(LevelManagerTest, StartShowsTheTopBannerAndReportsTheGameStart) {
  startMenu();
  rt().frame();
  EXPECT_EQ(ads().calls(), std::vector<AdCall>{AdCall::ShowAdaptiveTopBanner});
  EXPECT_TRUE(ads().topBanner());
  // Waits for the analytics work to finish; the log and the file are read only after it.
  rt().service<gw::Analytics>().join();
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Debug, "Dependicies Found"));
  std::vector<std::string> events = analyticsEvents();
  // Asserted, because the next line reads the first entry.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find("\"event\":\"Game_Started\""), std::string::npos);
}

TEST_F(LevelManagerTest, AFailedDependencyCheckIsAnErrorLineWithTheStatus) {
  gw::RuntimeOptions options;
  // Has to be set before startMenu, since the options are handed over when the runtime starts.
  options.settings["analytics.dependencies"] = "fail";
  startMenu(options);
  rt().frame();
  rt().service<gw::Analytics>().join();
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Error, "analytics dependencies: 1"));
  EXPECT_FALSE(gw::Log::contains(gw::LogLevel::Debug, "Dependicies Found"));
  // The game start event must not be written when the dependency check has failed.
  EXPECT_TRUE(analyticsEvents().empty());
}

}  // namespace
