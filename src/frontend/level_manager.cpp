/*
 * Drives the menu from button presses to the loading of a level scene. Choosing a mode stores it
 * in CommonInfo and sets up that mode's tiles from the saved progress; choosing a tile stores the
 * level index beside it and starts a timed load. The mode must therefore be chosen before the
 * level, since picking a level does not set it. The timed parts are coroutines run through
 * startSequence(), and thin public methods, bound by name in describe(), pass each mode's own
 * values to shared helpers.
 */
#include "frontend/level_manager.h"

#include <string>

#include "platform/boundary.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/ui/button.h"
#include "state/common_info.h"
#include "state/progress.h"

namespace {

// The lock marker's child index on a level button.
constexpr int kRoadLockChild = 0;
// The child index follows the tile's layout in the scene; a wrong one would switch some other
// child of the tile on or off.
constexpr int kTunnelAndSnowLockChild = 1;

gw::Runtime& rt() {
  return gw::Runtime::current();
}
gw::Ads& ads() {
  return rt().service<gw::Ads>();
}

}  // namespace

// The names given here are what scene data binds to, so renaming one breaks the scenes that use
// it. Operations are plain calls, while sequences return a task.
void LevelManager::describe(gw::ClassBuilder<LevelManager>& c) {
  c.doc(
       "The menu: the play button's ad break to the mode panel, each mode's level tiles opened "
       "or locked from the stored progress, and a tile's level loaded behind a loading panel.")
      .modes("the menu scene")
      .player("none in this scene")
      .ends("with the chosen mode's level scene loading (2 road, 3 tunnel, 4 snow) 2 s later");
  c.field("roadConstructionModeLevelButton", &LevelManager::roadConstructionModeLevelButton,
          gw::kRequired, "the road tiles by level index: Button, child 0 the lock");
  c.needs({"Button"});
  c.field("tunnelConstructionModeLevelButton", &LevelManager::tunnelConstructionModeLevelButton,
          gw::kRequired, "the tunnel tiles by level index: Button, child 1 the lock");
  c.needs({"Button"});
  c.field("snowModeLevelButton", &LevelManager::snowModeLevelButton, gw::kRequired,
          "the snow tiles by level index: Button, child 1 the lock");
  c.needs({"Button"});
  c.field("loadingPanel", &LevelManager::loadingPanel, gw::kRequired,
          "shown when a level is chosen");
  c.field("modePanel", &LevelManager::modePanel, gw::kRequired,
          "the mode and level panel, opened after the ad break");
  c.field("advertisePanel", &LevelManager::advertisePanel, gw::kRequired,
          "the ad break's panel, shown 3 s");
  c.field("tunnelLockedButton", &LevelManager::tunnelLockedButton,
          gw::when("never: the menu does not read it"), "kept for the scene");
  c.field("snowLockedButton", &LevelManager::snowLockedButton,
          gw::when("never: the menu does not read it"), "kept for the scene");
  c.op("Play", &LevelManager::Play);
  c.op("ModeExit", &LevelManager::ModeExit);
  c.op("TunnelConstruction", &LevelManager::TunnelConstruction);
  c.op("RoadConstruction", &LevelManager::RoadConstruction);
  c.op("SnowModeConstruction", &LevelManager::SnowModeConstruction);
  c.op("LevelSelectionTunnel", &LevelManager::LevelSelectionTunnel);
  c.op("LevelSelectionRoad", &LevelManager::LevelSelectionRoad);
  c.op("LevelSelectionSnow", &LevelManager::LevelSelectionSnow);
  c.sequence("StartBtn", &LevelManager::StartBtn);
  c.sequence("ExitMode", &LevelManager::ExitMode);
  c.sequence("LoadSceneTunnel", &LevelManager::LoadSceneTunnel);
  c.sequence("LoadSceneRoad", &LevelManager::LoadSceneRoad);
  c.sequence("LoadSceneSnow", &LevelManager::LoadSceneSnow);
}
GW_REGISTER(LevelManager)

void LevelManager::start() {
  ads().showAdaptiveTopBanner();
  // The completion arrives on the analytics worker; it touches no scene state.
  gw::Analytics& analytics = rt().service<gw::Analytics>();
  // The callback holds a reference to the analytics service, not to this component, so it does not
  // depend on the menu still being there when the answer arrives.
  analytics.checkAndFixDependencies([&analytics](int status) {
    if (status == 0) {
      gw::Log::debug("Dependicies Found");
      try {
        // Sent only when the status is 0. A standard exception from it is logged and goes no
        // further, so it cannot escape from the callback.
        analytics.logEvent("Game_Started");
      } catch (const std::exception& e) {
        gw::Log::debug(e.what());
      }
    } else {
      gw::Log::error("Could not resolve all analytics dependencies: " + std::to_string(status));
    }
  });
}

void LevelManager::Play() {
  startSequence(StartBtn());
}
void LevelManager::ModeExit() {
  startSequence(ExitMode());
}

// Not a coroutine itself: it passes on the task that adBreak() makes, and the caller has to start
// it.
gw::Task LevelManager::StartBtn() {
  return adBreak(true);
}
gw::Task LevelManager::ExitMode() {
  return adBreak(false);
}

// Runs for 3 seconds: the panel and the corner ad appear at once, the interstitial is asked for
// after 1 second, and 2 seconds later both are hidden. The mode panel changes only at the end,
// opening for Play and closing for ModeExit. The waits are timed and do not depend on the
// interstitial having been closed.
gw::Task LevelManager::adBreak(bool openModePanel) {
  advertisePanel->setActive(true);
  ads().showBottomLeftRectangle();
  co_await gw::wait(1.0);
  ads().showInterstitial();
  co_await gw::wait(2.0);
  advertisePanel->setActive(false);
  ads().hideBottomLeftBanner();
  modePanel->setActive(openModePanel);
}

void LevelManager::TunnelConstruction() {
  setUpMode(Modes::tunnelConstructionMode, tunnelConstructionModeLevelButton,
            kTunnelAndSnowLockChild, "TunnelConstruction");
}
void LevelManager::RoadConstruction() {
  setUpMode(Modes::roadConstructionMode, roadConstructionModeLevelButton, kRoadLockChild,
            "RoadConstruction");
}
void LevelManager::SnowModeConstruction() {
  setUpMode(Modes::snowMode, snowModeLevelButton, kTunnelAndSnowLockChild, "SnowModeConstruction");
}

void LevelManager::setUpMode(Modes m, std::vector<gw::Ref<gw::GameObject>>& buttons, int lockChild,
                             const char* operation) {
  // Stored before any tile is touched, so the mode stands even if a tile fails.
  CommonInfo::currentMode = m;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // A badly configured button is reported on its own; the buttons after it are still set up.
    gw::guarded(this, operation, [&] {
      // A tile's place in the list is its level index, so the order in the scene data decides
      // which level's progress it shows.
      bool open = progress::isLevelOpen(rt().prefs(), m, static_cast<int32_t>(i));
      gw::GameObject& button = *buttons[i];
      button.require<gw::Button>().setInteractable(open);
      // The lock is the inverse of the button's state. Because both are set each time, a tile
      // locked earlier opens once the progress allows it.
      button.child(static_cast<std::size_t>(lockChild)).setActive(!open);
    });
  }
}

// The index comes from the button's binding and is not checked against the progress here; a locked
// tile is held back by its button not being interactable.
void LevelManager::LevelSelectionTunnel(int32_t levelIndex) {
  selectLevel(levelIndex, LoadSceneTunnel());
}
void LevelManager::LevelSelectionRoad(int32_t levelIndex) {
  selectLevel(levelIndex, LoadSceneRoad());
}
void LevelManager::LevelSelectionSnow(int32_t levelIndex) {
  selectLevel(levelIndex, LoadSceneSnow());
}

void LevelManager::selectLevel(int32_t levelIndex, gw::Task loadSequence) {
  loadingPanel->setActive(true);
  // Stored before the sequence is started, so the choice is in place well before the level's scene
  // is asked for.
  CommonInfo::currentLevel = levelIndex;
  // The task is moved, handing the sequence over to the component that runs it.
  startSequence(std::move(loadSequence));
}

gw::Task LevelManager::LoadSceneTunnel() {
  return loadLevelScene(3);
}
gw::Task LevelManager::LoadSceneRoad() {
  return loadLevelScene(2);
}
gw::Task LevelManager::LoadSceneSnow() {
  return loadLevelScene(4);
}

// Asks for the ads first, then waits 2 seconds before requesting the scene, so the loading panel
// stays up at least that long. The number is the scene's build index, and it must match the mode
// already stored: 2 for road, 3 for tunnel, 4 for snow.
gw::Task LevelManager::loadLevelScene(int buildIndex) {
  ads().showInterstitial();
  // Only the corner ad depends on availability; the interstitial is requested either way.
  if (ads().available()) ads().showBottomLeftRectangle();
  co_await gw::wait(2.0);
  rt().scenes().loadSceneAsync(buildIndex);
}
