/*
 * Runs the level's interface: its operations switch panels and control canvases, start or kill the
 * player's engine, show and hide ads, and load scenes. Steps that take time run as sequences, so
 * the operation that starts one does not wait for it. Three flags settle the outcome:
 * finalTaskDone blocks a later failure, isFailed blocks a later completion, and isWon lets the
 * winning steps run once. The chosen level crosses scene loads in the statics of CommonInfo, so
 * loading the same scene again gives a restart or, once the index is raised, the next level.
 */
#include "ui/ui_manager.h"

#include <cstdio>

#include "level/game_master.h"
#include "level/level_exceptions.h"
#include "level/level_shortcuts.h"
#include "platform/boundary.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/vehicles/vehicles.h"
#include "state/common_info.h"
#include "state/progress.h"

namespace {

constexpr int kMenuScene = 1;

gw::Runtime& rt() {
  return gw::Runtime::current();
}
gw::Ads& ads() {
  return rt().service<gw::Ads>();
}

// The vehicle input mode each value of the control cycle applies.
gw::VehicleInputMode inputModeOf(int32_t cycleValue) {
  switch (cycleValue) {
    case 1:
      return gw::VehicleInputMode::SteeringWheel;
    case 2:
      return gw::VehicleInputMode::Gyro;
    default:
      return gw::VehicleInputMode::TouchButtons;
  }
}

}  // namespace

void UiManager::describe(gw::ClassBuilder<UiManager>& c) {
  c.doc(
       "The in-level interface (UiManager.instance): the level badge, the instruction panel's "
       "OK, pause, restart, home, next, level complete and failed with their panels, the black "
       "screen, the input mode, and the machine buttons and levers.")
      .modes("road, tunnel, snow: one per level scene")
      .player(
          "OK, Resume: engine started; Pause, LevelComplete, LevelFailed: engine killed; the "
          "machine buttons drive its Animator, drag, AudioSource and child 0 or 1")
      .ends(
          "LevelComplete acts once per level: victory panel (not at level index 9), complete "
          "panel, progress stored, two analytics events; LevelFailed shows the failed panel");
  c.field("loadingPanel", &UiManager::loadingPanel, gw::kRequired,
          "shown while Restart or Next loads");
  c.field("rccCanvas", &UiManager::rccCanvas, gw::kRequired, "the driving controls");
  c.field("tpsCanvas", &UiManager::tpsCanvas, gw::kRequired, "the on-foot controls");
  c.field("excevatorCanvas", &UiManager::excevatorCanvas, gw::kRequired,
          "the excavator's joysticks");
  c.field("pausePanel", &UiManager::pausePanel, gw::kRequired, "the pause panel");
  c.field("completePanel", &UiManager::completePanel, gw::kRequired,
          "the level complete panel (Next, Restart, Home)");
  c.field("victoryPanel", &UiManager::victoryPanel, gw::kRequired,
          "shown for 3 s, 1 s into a level complete");
  c.field("failedPanel", &UiManager::failedPanel, gw::kRequired, "the level failed panel");
  c.field("blackScreenPanel", &UiManager::blackScreenPanel, gw::kRequired,
          "the black screen of a cut, shown 3 s");
  c.field("downButton", &UiManager::downButton, gw::kRequired,
          "the machine's down button, shown by a Trigger zone");
  c.field("upButton", &UiManager::upButton, gw::kRequired, "the machine's up button");
  c.field("instructionPanel", &UiManager::instructionPanel, gw::kRequired,
          "the instruction card: child 0's child 0 has the typing sound");
  c.field("buttons", &UiManager::buttons, gw::kRequired, "the machine buttons hidden by OpenPipe");
  c.field("scrollbar", &UiManager::scrollbar, gw::kRequired,
          "the chute lever read by MixerLiver (1 down, 0 up)");
  c.field("upAndDownBucket", &UiManager::upAndDownBucket, gw::kRequired,
          "the bucket lever read by UpAndDownBucket (0 down, 1 up; children 1 and 2 its cues)");
  c.field("instructionText", &UiManager::instructionText, gw::kRequired,
          "the instruction card's text");
  c.field("levelText", &UiManager::levelText, gw::kRequired,
          "the level badge: the level index + 1, two digits");
  c.field("secondInstruction", &UiManager::secondInstruction, gw::kCodeOwned,
          "OK answers the second instruction (set by a DriveTrigger)");
  c.field("isWon", &UiManager::isWon, gw::kCodeOwned, "LevelComplete has run");
  c.field("finalTaskDone", &UiManager::finalTaskDone, gw::kCodeOwned,
          "the level's final task is reached: the result is decided and the countdown stops");
  c.field("isFailed", &UiManager::isFailed, gw::kCodeOwned, "LevelFailed has run");
  c.op("Ok", &UiManager::Ok);
  c.op("OkFirst", &UiManager::OkFirst);
  c.op("Pause", &UiManager::Pause);
  c.op("Resume", &UiManager::Resume);
  c.op("Restart", &UiManager::Restart);
  c.op("Home", &UiManager::Home);
  c.op("Next", &UiManager::Next);
  c.op("ChangeControl", &UiManager::ChangeControl);
  c.op("LevelComplete", &UiManager::LevelComplete);
  c.op("LevelFailed", &UiManager::LevelFailed);
  c.op("BlackScreen", &UiManager::BlackScreen);
  c.op("Up", &UiManager::Up);
  c.op("Down", &UiManager::Down);
  c.op("UpBucket", &UiManager::UpBucket);
  c.op("UpAndDownBucket", &UiManager::UpAndDownBucket);
  c.op("MixerLiver", &UiManager::MixerLiver);
  c.op("OpenPipe", &UiManager::OpenPipe);
  c.op("OffBar", &UiManager::OffBar);
  c.sequence("ScreenBlack", &UiManager::ScreenBlack);
}
GW_REGISTER(UiManager)

void UiManager::awake() {
  // The first living instance keeps the place; once it is gone, the next manager to awake takes
  // over.
  if (!instance.alive()) instance = this;
}

void UiManager::start() {
  char label[24];
  // The index is widened before 1 is added, so the largest int32 cannot overflow. Index 0 shows as
  // 01, 9 as 10 and 99 as 100.
  std::snprintf(label, sizeof label, "%02lld",
                static_cast<long long>(CommonInfo::currentLevel) + 1);
  levelText->setText(label);
}

// A level whose player vehicle is missing (its bootstrap failed, say) still shows its panels:
// the engine step reports the scene error and the operation goes on.
void UiManager::startPlayerEngine(const char* operation) {
  // level::player() is called inside the guarded step, so a failed lookup is caught there too and
  // the caller goes on to its panels.
  gw::guarded(this, operation, [] { level::startEngine(level::player()); });
}

void UiManager::killPlayerEngine(const char* operation) {
  gw::guarded(this, operation, [] { level::killEngine(level::player()); });
}

void UiManager::showResultAds() {
  ads().hideTopRightBanner();
  ads().showAdaptiveTopBanner();
  ads().showBottomLeftRectangle();
  ads().showInterstitial();
}

void UiManager::Ok() {
  GameMaster& gm = *GameMaster::instance;
  if (secondInstruction) {
    if (gm.selectedLevel != level::kTunnelDriveOnLevel) {
      tpsCanvas->setActive(true);
    } else {
      startPlayerEngine("Ok");
      instructionPanel->setActive(false);
      rccCanvas->setActive(true);
    }
    return;
  }
  instructionPanel->setActive(false);
  if (gm.selectedLevel == level::kTunnelOnFootLevel) {
    tpsCanvas->setActive(true);
    startPlayerEngine("Ok");
    const LevelInfo& r = level::tunnelRecord();
    r.tpsMan->setActive(true);
    r.dummyMan->setActive(false);
    r.dummyCamera->setActive(false);
  } else {
    startPlayerEngine("Ok");
    rccCanvas->setActive(true);
  }
}

// Unlike Ok(), this leaves the instruction panel and the on-foot objects as they are, whichever
// level is running.
void UiManager::OkFirst() {
  startPlayerEngine("OkFirst");
  rccCanvas->setActive(true);
}

void UiManager::Pause() {
  killPlayerEngine("Pause");
  rt().clock().setTimeScale(1);
  rccCanvas->setActive(false);
  // Cleared first so that Resume() cannot bring back a canvas from an earlier pause. The loop
  // reads activeSelf() before hiding, since afterwards both would look hidden; if both were shown,
  // the excavator's, being second, is remembered.
  pausedControls = nullptr;
  for (gw::GameObject* controls : {&*tpsCanvas, &*excevatorCanvas}) {
    if (controls->activeSelf()) pausedControls = controls;
    controls->setActive(false);
  }
  pausePanel->setActive(true);
  showResultAds();
}

void UiManager::Resume() {
  startPlayerEngine("Resume");
  // With nothing remembered, or with the canvas gone since, the driving controls are the fallback;
  // Pause() does not record them.
  if (gw::GameObject* controls = pausedControls.tryGet()) {
    controls->setActive(true);
    pausedControls = nullptr;
  } else {
    rccCanvas->setActive(true);
  }
  pausePanel->setActive(false);
  ads().hideTopBanner();
  ads().hideBottomLeftBanner();
  ads().showTopRightBanner();
}

void UiManager::Restart() {
  loadingPanel->setActive(true);
  startSequence(Restartt());
}

gw::Task UiManager::Restartt() {
  co_await gw::wait(3.0);
  rt().clock().setTimeScale(1);
  rt().scenes().loadScene(rt().scenes().activeBuildIndex());
  ads().hideTopBanner();
  ads().hideBottomLeftBanner();
}

void UiManager::Home() {
  rt().clock().setTimeScale(1);
  rt().scenes().loadSceneAsync(kMenuScene);
  ads().hideBottomLeftBanner();
}

void UiManager::Next() {
  const GameMaster& gm = *GameMaster::instance;
  // The size is made signed before 1 is taken off: an empty list gives -1, where unsigned
  // arithmetic would wrap to a huge number. With 10 levels, index 8 is below 9 and index 9 is not.
  auto below = [&](std::size_t n) { return gm.selectedLevel < static_cast<int32_t>(n) - 1; };
  if (below(gm.constructionModeLevelInfo.size()) ||
      below(gm.roadconstructionModeLevelInfo.size()) || below(gm.snowModeLevelInfo.size())) {
    loadingPanel->setActive(true);
    // Raised before the load, because the level is read from this static once the scene is up; the
    // scene stays the same, as a mode has one level scene.
    CommonInfo::currentLevel += 1;
    startSequence(NextLevel());
  } else {
    rt().scenes().loadScene(kMenuScene);
  }
  ads().hideTopBanner();
  ads().hideBottomLeftBanner();
}

gw::Task UiManager::NextLevel() {
  co_await gw::wait(3.0);
  rt().scenes().loadScene(rt().scenes().activeBuildIndex());
  rt().clock().setTimeScale(1);
}

void UiManager::ChangeControl() {
  // The value applied is the stored one, not the one it advances to: with 0 stored, this press
  // applies touch buttons and the next press the steering wheel. A stored value outside 0 to 2
  // leaves the mode unchanged.
  if (auto applied = progress::advanceControlCycle(rt().prefs())) {
    rt().service<gw::Vehicles>().setInputMode(inputModeOf(*applied));
  }
}

void UiManager::FinalTaskReached() {
  // Once this is set, LevelFailed() returns at once, even before LevelComplete() has run. After a
  // failure the flag stays as it is, so a late finish cannot win.
  if (!isFailed) finalTaskDone = true;
}

void UiManager::LevelComplete() {
  FinalTaskReached();
  if (!finalTaskDone || isWon) return;
  // Set before the sequence starts, so a repeated call returns above, starts no second Complete()
  // and sends no second pair of events.
  isWon = true;
  killPlayerEngine("LevelComplete");
  startSequence(Complete());
  EventCall("Mode :" + std::string(modeName(CommonInfo::currentMode)));
  // The index counts from 0: the level badged 01 is logged as 0.
  EventCall("Level No :" + std::to_string(CommonInfo::currentLevel));
}

gw::Task UiManager::Complete() {
  // With the victory panel, the complete panel comes 4 s after the win: 1 s of waiting and 3 s of
  // display. Without it there is no wait.
  if (GameMaster::instance->selectedLevel != level::kLevelWithoutVictoryPanel) {
    co_await gw::wait(1.0);
    victoryPanel->setActive(true);
    co_await gw::wait(3.0);
    victoryPanel->setActive(false);
  }
  completePanel->setActive(true);
  // False on a replay: with progress at 5, finishing level 2 stores nothing and logs nothing, and
  // the ads still follow.
  if (progress::recordCompletion(rt().prefs(), CommonInfo::currentMode, CommonInfo::currentLevel)) {
    gw::Log::info("progress stored: " + progress::key(CommonInfo::currentMode) + " = " +
                  std::to_string(CommonInfo::currentLevel + 1));
  }
  showResultAds();
}

void UiManager::EventCall(const std::string& eventToCall) {
  // Analytics must not disturb the win: an error derived from std::exception ends here as a debug
  // line.
  try {
    rt().service<gw::Analytics>().logEvent(eventToCall);
  } catch (const std::exception& e) {
    gw::Log::debug(e.what());
  }
}

void UiManager::LevelFailed() {
  if (finalTaskDone) return;
  isFailed = true;
  // The countdown calls this every frame once the time is out: a failure already on show brings
  // no second round of ads.
  bool shownBefore = failedPanel->activeSelf();
  // The panel's state is read above, before it is turned on below; read afterwards, it would look
  // shown on the first failure and no ads would come.
  killPlayerEngine("LevelFailed");
  rccCanvas->setActive(false);
  failedPanel->setActive(true);
  if (!shownBefore) showResultAds();
}

void UiManager::BlackScreen() {
  // Returns without waiting; the sequence hides the panel 3 s later.
  startSequence(ScreenBlack());
}

gw::Task UiManager::ScreenBlack() {
  blackScreenPanel->setActive(true);
  co_await gw::wait(3.0);
  blackScreenPanel->setActive(false);
}
