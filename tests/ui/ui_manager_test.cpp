/*
 * Calls the level UI's methods in a running level and checks the panels, control canvases, engine,
 * ads, stored progress, analytics and log that result. A test starts a level, makes the call a
 * button or mission script would make, and advances game time where the effect is delayed. A win
 * passes through the victory panel to the complete panel, a failure shows its panel at once, and
 * whichever comes first shuts out the other. The runtime with its prefs and ad record outlasts a
 * scene load, so tests that loop over cases load a new scene for each and clear the ad calls
 * before comparing them.
 */
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "level/game_master.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/vehicles/vehicles.h"
#include "state/common_info.h"
#include "state/progress.h"
#include "support/level_fixture.h"

namespace {

using gw::AdCall;
using gw::VehicleInputMode;

// Pausing, winning and failing all lead to this list. It is compared as a whole, so the order
// counts and a repeated call fails the test.
const std::vector<AdCall> kResultAds = {AdCall::HideTopRightBanner, AdCall::ShowAdaptiveTopBanner,
                                        AdCall::ShowBottomLeftRectangle, AdCall::ShowInterstitial};

class UiManagerTest : public gw::test::LevelTest {
 protected:
  // Starts a level and runs its first frame.
  gw::test::LevelScene& play(Modes mode, int32_t level, gw::test::LevelSetup setup = {},
                             gw::RuntimeOptions options = {}) {
    auto& scene = startLevel(mode, level, setup, options);
    rt().frame();
    // Drops the calls made while the level started, so a test sees just those its own actions
    // cause.
    ads().clearCalls();
    return scene;
  }
  // Road level 3 with a countdown of `seconds`, its progress at 3 so that a win stores 4.
  gw::test::LevelScene& playRoadLevelThreeAgainstTheClock(float seconds) {
    gw::test::LevelSetup setup;
    setup.withTimer = true;
    setup.timeInSeconds = seconds;
    auto& scene = play(Modes::roadConstructionMode, 3, setup);
    // The win compares this value with the level when it is recorded, so setting it after the
    // start is early enough.
    rt().prefs().setInt(progress::key(Modes::roadConstructionMode), 3);
    return scene;
  }
  // Finds the vehicle through the current GameMaster and its selected level on each call, so the
  // answer stays right after a load. The level must have a player vehicle.
  bool engineOn() {
    const GameMaster& gm = *GameMaster::instance;
    return level().playerVehicle(gm.selectedLevel).engineRunning();
  }
  // Reads the file from the start on each call and returns the names in the order they were
  // logged.
  std::vector<std::string> analyticsEvents() {
    std::vector<std::string> events;
    std::ifstream in(rt().service<gw::Analytics>().file());
    // Lines are {"event":"NAME","time":...}; the names tested hold no quotes.
    const std::string head = "{\"event\":\"";
    for (std::string line; std::getline(in, line);) {
      // A search limited to position 0 tests for a prefix; lines that begin differently are
      // skipped.
      if (line.rfind(head, 0) != 0) continue;
      // The head is 10 characters long. For the name "Level No :3" the closing quote is at 21, and
      // 21 - 10 = 11 characters are taken.
      events.push_back(line.substr(head.size(), line.find('"', head.size()) - head.size()));
    }
    return events;
  }
  // Counts successful stores by their log line, so it depends on that wording and on the log still
  // holding the line.
  std::size_t progressWrites() {
    const auto& lines = gw::Log::recent();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
      return l.text.find("progress stored") != std::string::npos;
    }));
  }
  std::size_t interstitials() {
    return static_cast<std::size_t>(
        std::count(ads().calls().begin(), ads().calls().end(), AdCall::ShowInterstitial));
  }
};

TEST_F(UiManagerTest, LevelLabelShowsTheLevelNumberWithAtLeastTwoDigits) {
  struct Case {
    int32_t level;
    const char* label;
  };
  // Level indexes start at 0 and the label shows index + 1, padded to two digits: 0 gives "01", 9
  // gives "10", and 99 grows to "100".
  const Case cases[] = {{0, "01"}, {8, "09"}, {9, "10"}, {99, "100"}};
  gw::test::LevelSetup setup;
  // One record while the cases go up to level 99: the label must not need a record for its level.
  setup.records = 1;
  setup.testing = {{Modes::roadConstructionMode, 0}};  // the label reads CommonInfo only
  startLevel(Modes::roadConstructionMode, 0, setup);
  for (const Case& c : cases) {
    auto& scene = load(Modes::roadConstructionMode, c.level);
    rt().frame();
    EXPECT_EQ(scene.levelText->text(), c.label) << c.level;
  }
}

TEST_F(UiManagerTest, OkHandsControlByInstructionAndLevel) {
  struct Case {
    Modes mode;
    int32_t level;
    bool secondInstruction;
    bool panelStays, tpsCanvas, rccCanvas, engine;
  };
  // With the second instruction, tunnel level 7 ends like an ordinary first instruction: panel
  // closed, driving controls up and engine running. Level 0 is the mixed case, with walking
  // controls but a running engine.
  const Case cases[] = {
      // The second instruction: only the on-foot controls, except in tunnel level 7.
      {Modes::tunnelConstructionMode, 3, true, true, true, false, false},
      {Modes::tunnelConstructionMode, 7, true, false, false, true, true},
      // The first instruction of level 0: on foot, with the vehicle's engine started.
      {Modes::tunnelConstructionMode, 0, false, false, true, false, true},
      {Modes::tunnelConstructionMode, 2, false, false, false, true, true},
      {Modes::snowMode, 5, false, false, false, true, true},
  };
  startLevel(Modes::tunnelConstructionMode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << modeName(c.mode) << " " << c.level << " second " << c.secondInstruction);
    auto& scene = load(c.mode, c.level);
    rt().runFor(0.2);  // every intro without a cut-scene shows the instruction by then
    // Without this check, a case that expects a closed panel would also pass if the panel had
    // never opened.
    ASSERT_TRUE(instructionShown(c.level));
    // Set directly, so the test need not play up to the second instruction; Ok reads the flag when
    // it is called.
    scene.ui->secondInstruction = c.secondInstruction;
    scene.ui->Ok();
    EXPECT_EQ(scene.instructionPanel->activeSelf(), c.panelStays);
    EXPECT_EQ(scene.tpsCanvas->activeSelf(), c.tpsCanvas);
    EXPECT_EQ(scene.rccCanvas->activeSelf(), c.rccCanvas);
    EXPECT_EQ(engineOn(), c.engine);
  }
  // All the cases stay within the levels that have records, so none may report a missing one.
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

TEST_F(UiManagerTest, OkInTunnelLevelZeroSwapsTheDummyForThePlayersCharacter) {
  auto& scene = play(Modes::tunnelConstructionMode, 0);
  auto& content = scene.levels[0];
  // The swap is complete when Ok returns; no frame has to run before the checks.
  scene.ui->Ok();
  EXPECT_TRUE(content.tpsMan->activeSelf());
  EXPECT_FALSE(content.dummyMan->activeSelf());
  EXPECT_FALSE(content.dummyCamera->activeSelf());
}

TEST_F(UiManagerTest, OkInLevelZeroOfASceneWithoutTunnelRecordsIsASceneError) {
  auto& scene = play(Modes::roadConstructionMode, 0);
  scene.instructionPanel->setActive(true);  // the road intro of level 0 shows it after 29 s
  // Ok looks for level 0 in the tunnel list in road mode too, and this scene has no record there.
  // Going through the button shows how the failure ends: the click returns false and the error
  // goes to the log.
  EXPECT_FALSE(scene.okButton->click());
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                "GameMaster.constructionModeLevelInfo has no record for level 0"));
  // What comes before the record is done; the level goes on.
  EXPECT_FALSE(scene.instructionPanel->activeSelf());
  EXPECT_TRUE(scene.tpsCanvas->activeSelf());
  EXPECT_TRUE(engineOn());
  // The frames after the failed click must still run normally.
  rt().runFor(1);
}

TEST_F(UiManagerTest, OkFirstStartsTheVehicleAndLeavesTheInstructionPanel) {
  auto& scene = play(Modes::tunnelConstructionMode, 4);
  // Unlike Ok, this starts the engine and the driving controls without closing the panel. Other
  // tests use it to get a running engine, so that a later stop can be seen.
  scene.ui->OkFirst();
  EXPECT_TRUE(engineOn());
  EXPECT_TRUE(scene.rccCanvas->activeSelf());
  EXPECT_TRUE(scene.instructionPanel->activeSelf());
}

TEST_F(UiManagerTest, PauseKeepsTheGameRunningAndResumeBringsBackTheControlsItHid) {
  struct Case {
    const char* what;
    const char* shown;   // the controls up when the player pauses
    const char* resume;  // the controls Resume brings back
  };
  // The last case has no controls to bring back, and Resume then falls back to the driving ones.
  const Case cases[] = {
      {"driving", "rcc", "rcc"},
      {"on foot", "tps", "tps"},
      {"in the excavator", "excevator", "excevator"},
      {"nothing up, as in a cut-scene", "", "rcc"},
  };
  play(Modes::tunnelConstructionMode, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(Modes::tunnelConstructionMode, 4);
    rt().frame();
    ads().clearCalls();
    auto& scene = level();
    auto canvas = [&](const std::string& name) {
      return name == "rcc"   ? scene.rccCanvas
             : name == "tps" ? scene.tpsCanvas
                             : scene.excevatorCanvas;
    };
    // Joins the names of the canvases that are up. An empty string means none, and two at once
    // would give "rcctps", which matches no expected value.
    auto shownControls = [&] {
      std::string up;
      for (const char* name : {"rcc", "tps", "excevator"})
        if (canvas(name)->activeSelf()) up += name;
      return up;
    };
    scene.ui->OkFirst();
    // OkFirst has put the driving canvas up; it is taken down so that the case alone decides what
    // is shown when the pause begins.
    scene.rccCanvas->setActive(false);
    // An empty name has the terminating zero as its first character, so nothing is switched on for
    // that case.
    if (*c.shown) canvas(c.shown)->setActive(true);
    // Starting from half speed proves that Pause sets the scale to 1 and does not merely find it
    // there.
    rt().clock().setTimeScale(0.5f);

    scene.ui->Pause();
    EXPECT_FLOAT_EQ(rt().clock().timeScale(), 1);
    EXPECT_FALSE(engineOn());
    EXPECT_EQ(shownControls(), "") << "no controls work behind the pause panel";
    EXPECT_TRUE(scene.pausePanel->activeSelf());
    EXPECT_EQ(ads().calls(), kResultAds);

    // Separates the calls made by Resume from those made by Pause.
    ads().clearCalls();
    scene.ui->Resume();
    EXPECT_TRUE(engineOn());
    EXPECT_EQ(shownControls(), c.resume);
    EXPECT_FALSE(scene.pausePanel->activeSelf());
    EXPECT_EQ(ads().calls(),
              (std::vector<AdCall>{AdCall::HideTopBanner, AdCall::HideBottomLeftBanner,
                                   AdCall::ShowTopRightBanner}));
  }
}

TEST_F(UiManagerTest, RestartReloadsTheSameLevelThreeSecondsLater) {
  auto& scene = play(Modes::snowMode, 6);
  // The restart loads the scene that is already active, so the build index cannot show the reload;
  // the number of switches can.
  std::size_t switches = rt().scenes().switches();
  double t0 = now();
  scene.ui->Restart();
  EXPECT_TRUE(scene.loadingPanel->activeSelf());
  // At once (not in the background) once the 3 s are up.
  EXPECT_TRUE(seenAt(runUntil([&] { return rt().scenes().switches() > switches; }), t0 + 3));
  EXPECT_EQ(rt().scenes().activeBuildIndex(), 4);
  EXPECT_EQ(ads().calls(),
            (std::vector<AdCall>{AdCall::HideTopBanner, AdCall::HideBottomLeftBanner}));
  EXPECT_EQ(CommonInfo::currentLevel, 6);
  // Asks for the level again, because the reload has built a new scene with its own GameMaster and
  // panels.
  EXPECT_EQ(level().gameMaster->selectedLevel, 6);
  EXPECT_FALSE(level().loadingPanel->activeSelf());
}

TEST_F(UiManagerTest, HomeLoadsTheMenuInTheBackground) {
  auto& scene = play(Modes::roadConstructionMode, 2);
  // Half speed again, so that the return to 1 is the work of Home.
  rt().clock().setTimeScale(0.5f);
  scene.ui->Home();
  EXPECT_FLOAT_EQ(rt().clock().timeScale(), 1);
  EXPECT_EQ(ads().calls(), (std::vector<AdCall>{AdCall::HideBottomLeftBanner}));
  rt().frame();
  EXPECT_EQ(rt().scenes().activeBuildIndex(), 2);  // not at the end of this frame
  // Next reaches the menu at the end of the following frame, while Home has to wait out the frames
  // of a background load.
  rt().runFrames(gw::SceneManager::kBackgroundLoadFrames);
  EXPECT_EQ(rt().scenes().activeBuildIndex(), 1);
}

TEST_F(UiManagerTest, NextLoadsTheFollowingLevelOrTheMenuAfterTheLast) {
  struct Case {
    Modes mode;
    int records;
    int otherListRecords;
    int32_t level;
    bool nextLevel;
  };
  // The next level exists while level + 1 is below the bound. With 10 records, 8 + 1 = 9 passes
  // and 9 + 1 = 10 does not. In the last case the longest list has 12, so level 10 is loaded
  // although the mode's own list ends at 9.
  const Case cases[] = {
      {Modes::roadConstructionMode, 10, 0, 3, true},
      {Modes::roadConstructionMode, 10, 0, 8, true},
      {Modes::roadConstructionMode, 10, 0, 9, false},
      {Modes::tunnelConstructionMode, 4, 0, 3, false},
      // The bound is taken over all three lists of the scene.
      {Modes::snowMode, 10, 12, 9, true},
  };
  startLevel(Modes::roadConstructionMode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << modeName(c.mode) << " " << c.level);
    // The record counts must be changed before the load, which builds the scene from them.
    setup().records = c.records;
    setup().otherListRecords = c.otherListRecords;
    auto& scene = load(c.mode, c.level);
    rt().frame();
    ads().clearCalls();
    std::size_t switches = rt().scenes().switches();
    double t0 = now();
    scene.ui->Next();
    EXPECT_EQ(ads().calls(),
              (std::vector<AdCall>{AdCall::HideTopBanner, AdCall::HideBottomLeftBanner}));
    EXPECT_EQ(scene.loadingPanel->activeSelf(), c.nextLevel);
    // The level number moves on within the call, well before the switch, and the new scene's
    // GameMaster picks it up. On the way to the menu it stays as it was.
    EXPECT_EQ(CommonInfo::currentLevel, c.nextLevel ? c.level + 1 : c.level);
    // The limit of 5 s leaves room for the 3 s delay before a level load.
    auto switched = runUntil([&] { return rt().scenes().switches() > switches; }, 5);
    if (c.nextLevel) {
      EXPECT_TRUE(seenAt(switched, t0 + 3));
      EXPECT_EQ(rt().scenes().activeBuildIndex(), levelSceneOf(c.mode));
      EXPECT_EQ(level().gameMaster->selectedLevel, c.level + 1);
    } else {
      EXPECT_TRUE(seenAt(switched, t0 + kFrame));  // at once, at the end of the next frame
      EXPECT_EQ(rt().scenes().activeBuildIndex(), 1);
    }
  }
}

TEST_F(UiManagerTest, LevelCompleteActsOncePerLevel) {
  auto& scene = play(Modes::roadConstructionMode, 3);
  rt().prefs().setInt(progress::key(Modes::roadConstructionMode), 3);
  scene.ui->OkFirst();
  double t0 = now();
  // The calls that follow repeat this one at the same moment, with the victory panel up, and after
  // the complete panel has appeared. A repeat that got through would show in the counts at the
  // end.
  scene.ui->LevelComplete();
  scene.ui->LevelComplete();
  EXPECT_FALSE(engineOn());
  EXPECT_FALSE(scene.victoryPanel->activeSelf());
  EXPECT_TRUE(seenAt(runUntil([&] { return scene.victoryPanel->activeSelf(); }), t0 + 1));
  scene.ui->LevelComplete();
  // The victory panel is up from 1 s to 4 s after the call, and the complete panel takes its place
  // in the same frame.
  EXPECT_TRUE(seenAt(runUntil([&] { return !scene.victoryPanel->activeSelf(); }), t0 + 4));
  EXPECT_TRUE(scene.completePanel->activeSelf());
  rt().runFor(5);
  scene.ui->LevelComplete();
  rt().runFor(5);

  EXPECT_EQ(scene.victoryShown->shown, 1);
  EXPECT_EQ(scene.completeShown->shown, 1);
  EXPECT_EQ(progressWrites(), 1u);
  EXPECT_EQ(rt().prefs().getInt("roadConstructionModePlayedLevels", 0), 4);
  // Analytics gets the level index 3, not the number 4 that the level label would show.
  EXPECT_EQ(analyticsEvents(),
            (std::vector<std::string>{"Mode :roadConstructionMode", "Level No :3"}));
  EXPECT_EQ(ads().calls(), kResultAds);
}

TEST_F(UiManagerTest, LevelIndexNineShowsTheCompletePanelAtOnceInEveryMode) {
  startLevel(Modes::roadConstructionMode, 9);
  for (Modes m : {Modes::roadConstructionMode, Modes::tunnelConstructionMode, Modes::snowMode}) {
    SCOPED_TRACE(modeName(m));
    auto& scene = load(m, 9);
    rt().frame();
    scene.ui->LevelComplete();
    // No time passes between the call and this check, so the usual 1 s and 3 s waits are skipped.
    EXPECT_TRUE(scene.completePanel->activeSelf());
    rt().runFor(5);
    // The victory panel must not turn up late either; 5 s is longer than the whole usual sequence.
    EXPECT_EQ(scene.victoryShown->shown, 0);
  }
}

TEST_F(UiManagerTest, CompletionIsRecordedOnlyWhenTheProgressEqualsTheLevel) {
  struct Case {
    int stored;
    int32_t level;
    int after;
  };
  // The stored number is the level whose win counts next. Winning level 2 with 2 stored gives 3.
  // Repeating level 2 with 3 stored, or winning it with 1 stored, changes nothing, so progress
  // neither falls back nor skips a level.
  const Case cases[] = {{2, 2, 3}, {3, 2, 3}, {1, 2, 1}, {0, 0, 1}, {9, 9, 10}};
  startLevel(Modes::tunnelConstructionMode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", level " << c.level);
    rt().prefs().setInt("tunnelConstructionModePlayedLevels", c.stored);
    auto& scene = load(Modes::tunnelConstructionMode, c.level);
    rt().frame();
    scene.ui->LevelComplete();
    // The complete panel comes 1 + 3 = 4 s after the win; the extra half second is a margin.
    rt().runFor(4.5);
    ASSERT_TRUE(scene.completePanel->activeSelf());
    EXPECT_EQ(rt().prefs().getInt("tunnelConstructionModePlayedLevels", 0), c.after);
  }
}

TEST_F(UiManagerTest, AnAnalyticsFailureIsADebugLineAndTheLevelEndsAnyway) {
  gw::RuntimeOptions options;
  // Makes event logging fail. It has to be in the options before the runtime starts.
  options.settings["analytics.events"] = "fail";
  auto& scene = play(Modes::snowMode, 1, {}, options);
  scene.ui->LevelComplete();
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Debug, "\"Mode :snowMode\" not logged"));
  // The second event is still tried after the first has failed.
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Debug, "\"Level No :1\" not logged"));
  rt().runFor(4.5);
  EXPECT_TRUE(scene.completePanel->activeSelf());
  EXPECT_EQ(rt().prefs().getInt("snowModePlayedLevels", 0), 0);  // progress 0, level 1
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

// A store the disk refuses (here its folder cannot be made, as on a full or read-only disk)
// leaves the game's flow as it is: only the stored result is missing, and said to be.
TEST_F(UiManagerTest, AStoreThatCannotBeWrittenChangesNothingInTheFlow) {
  // A folder cannot be made beneath a plain file, so this must exist before the runtime uses its
  // data folder. The temporary stream closes at the end of the statement, which leaves the file on
  // disk.
  std::ofstream(dataDir()) << "a file where the data folder's parent belongs";
  gw::RuntimeOptions options;
  options.dataDir = dataDir() / "groundworks";
  auto& scene = play(Modes::roadConstructionMode, 0, {}, options);
  auto& vehicles = rt().service<gw::Vehicles>();
  // Each press starts from the value the press before it left, so a full turn back to the touch
  // buttons shows that the prefs keep working in memory while the disk refuses them.
  for (VehicleInputMode applied : {VehicleInputMode::TouchButtons, VehicleInputMode::SteeringWheel,
                                   VehicleInputMode::Gyro, VehicleInputMode::TouchButtons}) {
    scene.ui->ChangeControl();
    EXPECT_EQ(vehicles.inputMode(), applied);
  }
  scene.ui->LevelComplete();
  rt().runFor(5);
  EXPECT_TRUE(scene.completePanel->activeSelf());
  EXPECT_EQ(ads().calls(), kResultAds);
  EXPECT_EQ(progressWrites(), 0u) << "no stored result that was not stored";
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Error, dataDir().string()));
  // The values set above live in memory alone, and the prefs say so.
  EXPECT_FALSE(rt().prefs().saved());
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

TEST_F(UiManagerTest, LevelFailedRepeatsItsStopButShowsItsAdsOnce) {
  auto& scene = play(Modes::tunnelConstructionMode, 5);
  for (int i = 0; i < 3; ++i) {
    // Starts the engine and brings the driving controls back, so that each failure in the loop has
    // something to stop and hide.
    scene.ui->OkFirst();
    scene.ui->LevelFailed();
    EXPECT_FALSE(engineOn());
    EXPECT_FALSE(scene.rccCanvas->activeSelf());
    EXPECT_TRUE(scene.failedPanel->activeSelf());
  }
  // The calls of all three rounds together equal one set, so the second and third failures added
  // none.
  EXPECT_EQ(ads().calls(), kResultAds);
  EXPECT_TRUE(ads().interstitialShowing());
}

// Once the final task is reached the level is won, however long its ending plays: the countdown
// stops where it stood and a failure shows nothing. A level that failed first stays failed.
TEST_F(UiManagerTest, TheFirstResultDecidesTheLevel) {
  auto& scene = playRoadLevelThreeAgainstTheClock(3);
  scene.ui->OkFirst();
  rt().runFor(1);
  scene.ui->FinalTaskReached();
  // A copy, taken when the countdown has stopped with about 2 s left; the label is compared with
  // it after 5 more seconds.
  const std::string left = scene.timerText->text();
  rt().runFor(5);  // the ending outlasts the time that was left
  scene.ui->LevelFailed();
  EXPECT_EQ(scene.timerText->text(), left);
  EXPECT_FALSE(scene.failedPanel->activeSelf());
  EXPECT_TRUE(engineOn()) << "a blocked failure stops nothing";
  // The blocked failure must not use up the result: the win still runs in full and raises the
  // stored progress from 3 to 4.
  scene.ui->LevelComplete();
  rt().runFor(4.5);
  EXPECT_TRUE(scene.completePanel->activeSelf());
  EXPECT_FALSE(scene.failedPanel->activeSelf());
  EXPECT_EQ(rt().prefs().getInt("roadConstructionModePlayedLevels", 0), 4);
}

TEST_F(UiManagerTest, AFailedLevelCannotBeWonLater) {
  auto& scene = playRoadLevelThreeAgainstTheClock(1);
  // LevelFailed is not called here; the countdown of 1 s has to fail the level by itself within
  // the limit of 2 s.
  runUntil([&] { return scene.failedPanel->activeSelf(); }, 2);
  ASSERT_TRUE(scene.failedPanel->activeSelf());
  // Both steps of a win are tried after the failure. Neither may show a panel, store progress or
  // log an event.
  scene.ui->FinalTaskReached();
  scene.ui->LevelComplete();
  rt().runFor(5);
  EXPECT_TRUE(scene.failedPanel->activeSelf());
  EXPECT_FALSE(scene.victoryPanel->activeSelf());
  EXPECT_FALSE(scene.completePanel->activeSelf());
  EXPECT_EQ(rt().prefs().getInt("roadConstructionModePlayedLevels", 0), 3);
  EXPECT_TRUE(analyticsEvents().empty());
}

TEST_F(UiManagerTest, ResultsShowTheirPanelsEvenWithoutAPlayerVehicle) {
  gw::test::LevelSetup setup;
  // Two records cover levels 0 and 1, so level 4 has none.
  setup.records = 2;
  startLevel(Modes::roadConstructionMode, 4, setup);  // no record: no player
  // The two results need separate scenes, since the first one in a level blocks the other.
  for (bool win : {false, true}) {
    SCOPED_TRACE(win ? "complete" : "failed");
    auto& scene = load(Modes::roadConstructionMode, 4);
    rt().frame();
    if (win) {
      scene.ui->LevelComplete();
      rt().runFor(4.5);
    } else {
      scene.ui->LevelFailed();
    }
    EXPECT_TRUE((win ? scene.completePanel : scene.failedPanel)->activeSelf());
    // The message names the method that reported it, so the line from the failed pass cannot
    // satisfy the winning one.
    EXPECT_TRUE(
        gw::Log::contains(gw::LogLevel::SceneError, win ? "(LevelComplete): GameMaster.player"
                                                        : "(LevelFailed): GameMaster.player"));
  }
}

TEST_F(UiManagerTest, BlackScreensRunSideBySideEachEndingThreeSecondsAfterItsStart) {
  auto& scene = play(Modes::roadConstructionMode, 1);
  gw::GameObject& black = *scene.blackScreenPanel;
  double t0 = now();
  scene.ui->BlackScreen();
  EXPECT_TRUE(black.activeSelf());
  rt().runFor(1);
  scene.ui->BlackScreen();
  // The first run hides the shared panel at 3 s although the second, begun at 1 s, is still going:
  // each run switches the panel off at its own end without regard to the others.
  EXPECT_TRUE(seenAt(runUntil([&] { return !black.activeSelf(); }), t0 + 3));
  rt().runFor(0.5);
  scene.ui->startSequence("ScreenBlack");  // as mission scripts start it
  EXPECT_TRUE(black.activeSelf());
  // The second one, begun at 1 s, hides the third one's panel at 4 s.
  EXPECT_TRUE(seenAt(runUntil([&] { return !black.activeSelf(); }), t0 + 4));
  // The third run, begun at about 3.5 s, ends near 6.5 s and finds the panel already hidden.
  // Running on to 7 s shows that its end does not bring the panel back.
  rt().runFor(3);
  EXPECT_FALSE(black.activeSelf());
}

TEST_F(UiManagerTest, ChangeControlAppliesTheStoredModeAndAdvancesTheCycle) {
  struct Case {
    std::optional<int> stored;
    VehicleInputMode before;
    VehicleInputMode after;
    int storedAfter;
  };
  // The stored number selects the mode to apply, and the number after it is stored, with 2
  // wrapping round to 0. A missing value acts as 0. Except for the unknown 7, the mode before
  // differs from the one after, so a press that did nothing would be noticed.
  const Case cases[] = {
      {std::nullopt, VehicleInputMode::Gyro, VehicleInputMode::TouchButtons, 1},
      {1, VehicleInputMode::Gyro, VehicleInputMode::SteeringWheel, 2},
      {2, VehicleInputMode::TouchButtons, VehicleInputMode::Gyro, 0},
      {0, VehicleInputMode::Gyro, VehicleInputMode::TouchButtons, 1},
      // Written by something else: nothing is applied and nothing stored.
      {7, VehicleInputMode::SteeringWheel, VehicleInputMode::SteeringWheel, 7},
  };
  auto& scene = play(Modes::roadConstructionMode, 1);
  auto& vehicles = rt().service<gw::Vehicles>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-1));
    // The case without a stored value must come first: the key is never removed, and each later
    // case finds one left by an earlier press.
    if (c.stored) rt().prefs().setInt("control", *c.stored);
    vehicles.setInputMode(c.before);
    scene.ui->ChangeControl();
    EXPECT_EQ(vehicles.inputMode(), c.after);
    // The default of -1 matches no expected value, so a missing key would fail the check.
    EXPECT_EQ(rt().prefs().getInt("control", -1), c.storedAfter);
  }
}

}  // namespace
