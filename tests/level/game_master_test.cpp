/*
 * Plays levels of the three modes headlessly and checks what their start and the timed steps after
 * it do to camera, cut-scene, instruction, snow look and ad calls. Tests usually fill in a setup,
 * call startLevel once, and use load for further levels in the same runtime; setup changes must
 * come before the load that is to see them. One frame then lets the start steps run, now() is kept
 * as t0, and runUntil gives the time at which a condition first holds, to be compared with t0 plus
 * a delay.
 */
#include "level/game_master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/log.h"
#include "platform/media/render_settings.h"
#include "platform/services/ads.h"
#include "state/common_info.h"
#include "support/level_fixture.h"
#include "ui/ui_manager.h"

namespace {

using gw::AdCall;
using gw::test::instructionOf;
using gw::test::kSceneChaseDistance;
using gw::test::kSceneChaseHeight;

class GameMasterTest : public gw::test::LevelTest {};

TEST_F(GameMasterTest, BothSingletonsRegisterOnCreationSoTheStartOrderDoesNotMatter) {
  startLevel(Modes::tunnelConstructionMode, 1);
  // Both creation orders are tried, because a registration made in a start step would pass in one
  // order and could fail in the other.
  for (bool interfaceFirst : {false, true}) {
    SCOPED_TRACE(interfaceFirst ? "UiManager first" : "GameMaster first");
    setup().interfaceFirst = interfaceFirst;
    auto& scene = load(Modes::tunnelConstructionMode, 1);
    // No frame yet, so no start step has run.
    EXPECT_EQ(GameMaster::instance.tryGet(), scene.gameMaster);
    EXPECT_EQ(UiManager::instance.tryGet(), scene.ui);
    EXPECT_FALSE(scene.instructionPanel->activeSelf());
    rt().frame();
    EXPECT_TRUE(instructionShown(1));
    // The label counts from one, so level index 1 reads 02.
    EXPECT_EQ(scene.levelText->text(), "02");
    EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
  }
}

TEST_F(GameMasterTest, TestModeTakesModeAndLevelFromTheSceneInsteadOfCommonInfo) {
  gw::test::LevelSetup setup;
  setup.testing = {{Modes::tunnelConstructionMode, 2}};
  auto& scene = startLevel(Modes::roadConstructionMode, 5, setup);
  EXPECT_EQ(scene.gameMaster->selectedMode, Modes::tunnelConstructionMode);
  EXPECT_EQ(scene.gameMaster->selectedLevel, 2);

  setup.testing.reset();
  // The local variable hides the fixture's setup(), hence the explicit this. Without this
  // assignment the next load would still use the test mode values.
  this->setup() = setup;
  auto& plain = load(Modes::roadConstructionMode, 5);
  EXPECT_EQ(plain.gameMaster->selectedMode, Modes::roadConstructionMode);
  EXPECT_EQ(plain.gameMaster->selectedLevel, 5);
}

// Two sources of the level are kept apart here: the running content follows the scene's own value
// 2, while the label follows CommonInfo's 5 and reads 06.
TEST_F(GameMasterTest, TestModeRunsTheConfiguredLevelWhileTheLabelShowsCommonInfo) {
  gw::test::LevelSetup setup;
  setup.testing = {{Modes::roadConstructionMode, 2}};
  auto& scene = startLevel(Modes::roadConstructionMode, 5, setup);
  rt().frame();
  EXPECT_TRUE(scene.levels[2].root->activeSelf());
  EXPECT_FALSE(scene.levels[5].root->activeSelf());
  EXPECT_EQ(GameMaster::instance->player.tryGet(), scene.levels[2].vehicle);
  EXPECT_EQ(CommonInfo::currentLevel, 5);
  EXPECT_EQ(scene.levelText->text(), "06");
}

TEST_F(GameMasterTest, TunnelLevelsSetTheChaseCameraByLevel) {
  struct Case {
    int level;
    float distance;
    float height;
  };
  // Levels 2 and 3 share one camera, and 4 and 9 mark the ends of another range. Levels 1, 10 and
  // 11 keep the distance and height the scene was built with, which shows that the start step
  // leaves them alone.
  const Case cases[] = {
      {0, 6, 2.5f},
      {1, kSceneChaseDistance, kSceneChaseHeight},
      {2, 10.5f, 3.5f},
      {3, 10.5f, 3.5f},
      {4, 8, 5},
      {9, 8, 5},
      {10, kSceneChaseDistance, kSceneChaseHeight},
      {11, kSceneChaseDistance, kSceneChaseHeight},
  };
  gw::test::LevelSetup setup;
  // Twelve records give indices 0 to 11, enough for the highest case.
  setup.records = 12;
  startLevel(Modes::tunnelConstructionMode, 0, setup);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Each case loads afresh, so camera values set by the previous level cannot leak into the next
    // check.
    auto& scene = load(Modes::tunnelConstructionMode, c.level);
    rt().frame();
    EXPECT_FLOAT_EQ(scene.chase->tpsDistance(), c.distance);
    EXPECT_FLOAT_EQ(scene.chase->tpsHeight(), c.height);
    // Every tunnel level: content on, the player's vehicle stopped, the instruction at start.
    EXPECT_TRUE(scene.levels[c.level].root->activeSelf());
    EXPECT_EQ(scene.gameMaster->player.tryGet(), scene.levels[c.level].vehicle);
    EXPECT_FALSE(scene.playerVehicle(c.level).engineRunning());
    EXPECT_TRUE(instructionShown(c.level));
    EXPECT_EQ(CommonInfo::currentMode, Modes::tunnelConstructionMode);
  }
}

TEST_F(GameMasterTest, TunnelLevelZeroHidesTheChaseCameraThenSilencesTheInstruction) {
  auto& scene = startLevel(Modes::tunnelConstructionMode, 0);
  rt().frame();
  double t0 = now();
  EXPECT_TRUE(instructionShown(0));
  // The two waits follow each other: the camera object goes off 0.1 s after the start and the
  // sound two seconds later, at 2.1 s. The sound is checked in between to show that it had not
  // stopped early.
  EXPECT_TRUE(seenAt(runUntil([&] { return !scene.rccCamera->activeSelf(); }), t0 + 0.1));
  EXPECT_TRUE(instructionSoundOn());
  EXPECT_TRUE(seenAt(runUntil([&] { return !instructionSoundOn(); }), t0 + 2.1));
}

TEST_F(GameMasterTest, TunnelLevelOneShowsTheInstructionAtStartWithoutIntro) {
  auto& scene = startLevel(Modes::tunnelConstructionMode, 1);
  rt().frame();
  EXPECT_TRUE(instructionShown(1));
  EXPECT_EQ(scene.levels[1].root->activeSelf(), true);
  // Ten seconds is well past the 2.1 s at which level 0 has finished the same steps, so an intro
  // started by mistake would have shown itself.
  rt().runFor(10);
  // No intro ran: the camera is still on and nothing silenced the instruction.
  EXPECT_TRUE(scene.rccCamera->activeSelf());
  EXPECT_TRUE(instructionSoundOn());
  EXPECT_EQ(scene.chase->tpsDistance(), kSceneChaseDistance);
}

TEST_F(GameMasterTest, RoadIntroTimelineByLevel) {
  struct Case {
    int level;
    std::optional<double> cutScene;  // seconds the start animation shows
  };
  // An empty value means that the level has no cut-scene, so its start animation must stay hidden
  // from the first frame on.
  const Case cases[] = {{0, 29.0}, {1, std::nullopt}, {2, 18.0}, {3, std::nullopt}, {4, 27.0}};
  startLevel(Modes::roadConstructionMode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto& scene = load(Modes::roadConstructionMode, c.level);
    scene.rccCamera->setActive(false);  // to see the intro switch it on
    gw::GameObject& cut = *scene.levels[c.level].startAnimation;
    rt().frame();
    double t0 = now();
    EXPECT_FALSE(scene.playerVehicle(c.level).engineRunning());
    EXPECT_FLOAT_EQ(scene.chase->tpsDistance(), 7.5f);
    EXPECT_FLOAT_EQ(scene.chase->tpsHeight(), 2.75f);
    EXPECT_EQ(cut.activeSelf(), c.cutScene.has_value());
    // Without a cut-scene the instruction comes 0.1 s after the start. With one, the 0.1 s count
    // from its end: level 0 shows the instruction at 29.1 s and silences it at 32.1 s.
    double shownAt = t0 + 0.1;
    if (c.cutScene) {
      EXPECT_TRUE(seenAt(runUntil([&] { return !cut.activeSelf(); }), t0 + *c.cutScene));
      EXPECT_TRUE(scene.rccCamera->activeSelf());
      EXPECT_FALSE(scene.instructionPanel->activeSelf());
      shownAt = t0 + *c.cutScene + 0.1;
    }
    EXPECT_TRUE(seenAt(runUntil([&] { return instructionShown(c.level); }), shownAt));
    EXPECT_TRUE(instructionSoundOn());
    EXPECT_TRUE(seenAt(runUntil([&] { return !instructionSoundOn(); }), shownAt + 3));
    // Levels without a cut-scene leave the camera object as the scene has it.
    EXPECT_EQ(scene.rccCamera->activeSelf(), c.cutScene.has_value());
    EXPECT_FALSE(cut.activeSelf());
  }
}

// Level 0 is left out since it alone begins with the old look; SnowLevelZero follows its timeline.
TEST_F(GameMasterTest, SnowLevelsOtherThanZeroShowTheNewLookAtOnce) {
  struct Case {
    int level;
    double cutScene;
  };
  const Case cases[] = {{2, 0}, {4, 22}};
  startLevel(Modes::snowMode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto& scene = load(Modes::snowMode, c.level);
    auto& look = scene.snow;
    rt().frame();
    double t0 = now();
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(look.materials[i]->mainTexture(), look.newTextures[i]);
    EXPECT_EQ(look.terrain->material(), look.newTerrain);
    EXPECT_EQ(rt().service<gw::RenderSettings>().skybox(), look.newSky);
    EXPECT_FALSE(scene.playerVehicle(c.level).engineRunning());
    EXPECT_EQ(scene.levels[c.level].startAnimation->activeSelf(), c.cutScene > 0);
    // The snow intro takes one frame more than the road intro, even when the cut-scene lasts 0 s.
    // For level 4 that is 22 + 1/60 + 0.1, about 22.12 s, and the sound ends three seconds after
    // it.
    double shownAt = t0 + c.cutScene + kFrame + 0.1;
    EXPECT_TRUE(seenAt(runUntil([&] { return instructionShown(c.level); }), shownAt));
    EXPECT_TRUE(seenAt(runUntil([&] { return !instructionSoundOn(); }), shownAt + 3));
    // By now more than 20 s have passed, beyond the 5 s and 13.2 s at which level 0 starts its
    // snow and changes its look.
    rt().runFor(20);
    // The old look never comes, and with it no snow.
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(look.materials[i]->mainTexture(), look.newTextures[i]);
    EXPECT_FALSE(look.snowfall->isPlaying());
    // The second argument is the value read back when the rotation was never set, so -1 means that
    // this sky did not turn.
    EXPECT_EQ(look.newSky->getFloat("_Rotation", -1), -1);
  }
}

// Snow level 0 on a device of the given memory: (memory MB, snow and a turning sky).
class SnowLevelZero : public gw::test::LevelTest,
                      public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(SnowLevelZero, Timeline) {
  auto [memoryMb, bigDevice] = GetParam();
  gw::RuntimeOptions options;
  options.deviceMemoryMb = memoryMb;
  auto& scene = startLevel(Modes::snowMode, 0, {}, options);
  auto& look = scene.snow;
  gw::GameObject& cut = *scene.levels[0].startAnimation;
  gw::GameObject& snowfall = look.snowfall->gameObject();
  rt().frame();
  double t0 = now();
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(look.materials[i]->mainTexture(), look.oldTextures[i]);
  EXPECT_TRUE(cut.activeSelf());

  // These stay empty until the event is seen, which lets the small device case assert that snow
  // neither started nor was removed.
  std::optional<double> snowStarts, snowRemoved, newLook, cutEnds, instruction;
  // Keeps the first time only: later frames in which the condition still holds must not move it.
  auto note = [&](std::optional<double>& at, bool happened) {
    if (happened && !at) at = now();
  };
  bool skyAlwaysRight = true;
  // The last event is due at about 48.82 s, so 53 s covers the whole timeline with some room for
  // late ones.
  while (now() < t0 + 53) {
    // The sky that is current during a frame's updates turns with the game time.
    gw::Material* sky = rt().service<gw::RenderSettings>().skybox();
    rt().frame();
    // On a big device the rotation is three times the game time, for example 30 at 10 s. On a
    // small one the sky is never turned and the fallback -1 must come back.
    float expected = bigDevice ? 3 * static_cast<float>(now()) : -1;
    if (std::abs(sky->getFloat("_Rotation", -1) - expected) > 1e-3f) skyAlwaysRight = false;
    note(snowStarts, look.snowfall->isPlaying());
    note(snowRemoved, !snowfall.activeSelf());
    note(newLook, look.materials[0]->mainTexture() == look.newTextures[0]);
    note(cutEnds, !cut.activeSelf());
    note(instruction, instructionShown(0));
  }
  EXPECT_TRUE(skyAlwaysRight);
  if (bigDevice) {
    EXPECT_TRUE(seenAt(snowStarts, t0 + 5));
    EXPECT_TRUE(seenAt(snowRemoved, t0 + 33));
  } else {
    EXPECT_FALSE(snowStarts.has_value());
    EXPECT_FALSE(snowRemoved.has_value());
  }
  EXPECT_TRUE(seenAt(newLook, t0 + 13.2));
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(look.materials[i]->mainTexture(), look.newTextures[i]);
  EXPECT_EQ(look.terrain->material(), look.newTerrain);
  EXPECT_EQ(rt().service<gw::RenderSettings>().skybox(), look.newSky);
  // The new look arrives at 13.2 s, long before the cut-scene ends, so the change happens while
  // the cut-scene is still showing.
  EXPECT_TRUE(seenAt(cutEnds, t0 + 48.7));
  EXPECT_TRUE(seenAt(instruction, t0 + 48.7 + kFrame + 0.1));
}

// The two sizes sit on either side of the limit: 3072 MB still counts as small, one more megabyte
// as big.
INSTANTIATE_TEST_SUITE_P(DeviceMemory, SnowLevelZero,
                         ::testing::Values(std::pair{3072, false}, std::pair{3073, true}));

TEST_F(GameMasterTest, StartEndsWithTheAdCallsInOrder) {
  startLevel(Modes::tunnelConstructionMode, 0);
  for (Modes m : {Modes::tunnelConstructionMode, Modes::roadConstructionMode, Modes::snowMode}) {
    SCOPED_TRACE(modeName(m));
    load(m, 3);
    // Drops the calls recorded up to the end of the load, so the list compared below holds those
    // of the first frame alone.
    ads().clearCalls();
    rt().frame();
    EXPECT_EQ(ads().calls(), (std::vector<AdCall>{AdCall::HideTopBanner, AdCall::ShowTopRightBanner,
                                                  AdCall::HideBottomLeftBanner}));
  }
}

TEST_F(GameMasterTest, RestartRegistersTheNewSceneWhileTheStaticStillNamesTheOld) {
  auto& scene = startLevel(Modes::roadConstructionMode, 1);
  rt().frame();
  // A value other than the initial 0 makes it visible later that the counter belongs to a new
  // component and was not carried over.
  scene.gameMaster->count = 4;
  // Handles are compared instead of pointers because the old components are gone after the
  // restart, and a new object could sit at the same address.
  gw::Handle oldMaster = GameMaster::instance.handle();
  gw::Handle oldUi = UiManager::instance.handle();
  scene.ui->Restart();
  ASSERT_TRUE(runUntil([&] { return rt().scenes().switches() == 3; }, 4));
  // The reload ended the old scene; the new components replaced the dangling statics.
  EXPECT_NE(GameMaster::instance.handle(), oldMaster);
  EXPECT_NE(UiManager::instance.handle(), oldUi);
  EXPECT_EQ(GameMaster::instance.tryGet(), level().gameMaster);
  EXPECT_EQ(UiManager::instance.tryGet(), level().ui);
  EXPECT_EQ(level().gameMaster->count, 0);
  // The start step of the reloaded scene runs in this frame, so the intro delay is measured from
  // here and not from the Restart call.
  rt().frame();
  double t0 = now();
  EXPECT_TRUE(seenAt(runUntil([&] { return instructionShown(1); }), t0 + 0.1));
}

TEST_F(GameMasterTest, ARecordIndexOutOfRangeIsASceneErrorAndTheGameGoesOn) {
  gw::test::LevelSetup setup;
  // Valid indices are 0 to 2, so the level 7 requested below has no record.
  setup.records = 3;
  setup.withTimer = true;
  auto& scene = startLevel(Modes::roadConstructionMode, 7, setup);
  rt().frame();
  EXPECT_TRUE(
      gw::Log::contains(gw::LogLevel::SceneError,
                        "GameMaster.roadconstructionModeLevelInfo has no record for level 7"));
  rt().runFor(2);
  // The interface still works, although no player vehicle was handed over.
  scene.ui->Pause();
  EXPECT_TRUE(scene.pausePanel->activeSelf());
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "GameMaster.player"));
  // One frame and two seconds leave a little under 78 s of the 80, and the label drops the
  // fraction: 77 s reads 01:17.
  EXPECT_EQ(scene.timerText->text(), "01:17");  // the timer kept its default of 80 s
}

}  // namespace
