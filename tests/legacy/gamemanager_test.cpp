/*
 * Checks the level scene's manager by loading that scene through the shared fixture and reading
 * objects by path. A case sets its adjustLevel hook if it needs one, calls startLevel, lets a
 * frame pass so the components start, and then calls a manager method or lets game time run. The
 * cases follow a level from its intro and first instruction through controls, pause and
 * checkpoints to the countdown's end, the result panel and the next scene. After a change of
 * scene, objects must be looked up again, since the old ones went with their scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "legacy/check_point.h"
#include "legacy/legacy_fixture.h"
#include "platform/log.h"
#include "platform/vehicles/vehicles.h"

namespace {

using legacy::test::kLevelTime;
using legacy::test::LegacyTest;
using legacy::test::Level;

class LegacyLevel : public LegacyTest {
 protected:
  gw::ChaseCamera& chase() { return find("/rcccam").require<gw::ChaseCamera>(); }
};

TEST_F(LegacyLevel, ActivatesOnlyTheChosenLevelAndPlacesTheVehicles) {
  Level& l = startLevel(6);
  rt().frame();
  for (std::size_t i = 0; i < l.levels.size(); ++i)
    EXPECT_EQ(l.levels[i]->activeSelf(), i == 6) << i;
  // levelno counts from zero and the label from one, so index 6 reads 7.
  EXPECT_EQ(text("/levelno"), "7");
  // The builder leaves the truck at Z 0 and its marker at 1000, so equal positions mean that the
  // truck was moved.
  EXPECT_EQ(find("/Truck").transform().position(), find("/startpos1Truck").transform().position());
  EXPECT_EQ(find("/Trailr").transform().position(),
            find("/startpos1Trailer").transform().position());
  EXPECT_TRUE(shown("/watertanker"));
  EXPECT_TRUE(shown("/instrationpanel"));
  EXPECT_EQ(text("/instration"), "Get Control And sppry water");
}

// (level, instruction shown at start)
class FirstInstruction : public LegacyTest,
                         public ::testing::WithParamInterface<std::pair<int32_t, const char*>> {};

TEST_P(FirstInstruction, IsShownAtStartByLevelsWithoutAnIntro) {
  auto [level, instruction] = GetParam();
  startLevel(level);
  rt().frame();
  EXPECT_TRUE(shown("/instrationpanel"));
  EXPECT_EQ(text("/instration"), instruction);
}

// The strings are compared whole, with their spelling and the trailing space of level 3.
INSTANTIATE_TEST_SUITE_P(Levels, FirstInstruction,
                         ::testing::Values(std::pair{1, "Get Control And Load Crane"},
                                           std::pair{3, "Go To Working Area For Load Pipes "},
                                           std::pair{8, "Get Control And Start Constraction"},
                                           std::pair{9, "Get Control And Paint Texture"}));

TEST_F(LegacyLevel, LevelZerosIntroShowsItsCaptionsInTurnAndEndsAtFifteenSeconds) {
  startLevel(0);
  rt().frame();
  EXPECT_FALSE(shown("/rcccam"));
  EXPECT_TRUE(shown("/startanimation"));
  EXPECT_TRUE(shown("/cnstrtionrodptch"));
  const double t0 = rt().clock().time();
  // Waits up to a time counted from t0, not from the last beat, so the overshoot of a frame does
  // not add up: from 1.9 to 2.1 it runs about 0.2 seconds.
  auto at = [&](double t) { runUntil([] { return false; }, t0 + t - rt().clock().time()); };
  // (seconds after start, caption shown, or none)
  struct Beat {
    double t;
    const char* caption;
  };
  const char* captions[] = {"/sevragelckage", "/callingmayor", "/mayorcoming", "/callcompny"};
  for (const Beat& b : {Beat{1.9, nullptr}, Beat{2.1, "/sevragelckage"}, Beat{4.5, nullptr},
                        Beat{5.1, "/callingmayor"}, Beat{8.1, "/mayorcoming"},
                        Beat{10.1, "/callcompny"}, Beat{14.9, "/callcompny"}}) {
    at(b.t);
    // In a beat without a caption all four must be hidden; testing the pointer first keeps a null
    // out of the string comparison.
    for (const char* c : captions)
      EXPECT_EQ(shown(c), b.caption && std::string(c) == b.caption) << c << " at " << b.t;
  }
  for (const char* prop :
       {"/startanimation/Prop2", "/startanimation/Prop3", "/startanimation/Prop4"})
    EXPECT_TRUE(find(prop).activeSelf()) << prop;
  EXPECT_FALSE(shown("/instrationpanel"));
  at(15.1);
  EXPECT_FALSE(shown("/startanimation"));
  EXPECT_TRUE(shown("/rcccam"));
  EXPECT_TRUE(shown("/instrationpanel"));
  EXPECT_EQ(text("/instration"), "Drive To The Working Area And Load Machines");
  auto& anim = find("/startanimation/Cameras").require<gw::Animator>();
  EXPECT_TRUE(anim.getBool("startcam4"));
  EXPECT_FALSE(find("/startanimation/Mayor").require<gw::WaypointFollower>().enabled());
}

// (level, intro length, camera hidden during it, instruction after it)
struct Intro {
  int32_t level;
  double seconds;
  const char* camera;
  const char* instruction;
};
class LaterIntros : public LegacyTest, public ::testing::WithParamInterface<Intro> {};

TEST_P(LaterIntros, EndWithTheChaseCameraAndTheInstruction) {
  const Intro& intro = GetParam();
  startLevel(intro.level);
  rt().frame();
  EXPECT_TRUE(shown(intro.camera));
  EXPECT_FALSE(shown("/rcccam"));
  // The end is pinned from both sides: for a 25 second intro, no panel at 24.9 and the panel by
  // about 25.1.
  runUntil([] { return false; }, intro.seconds - 0.1);
  EXPECT_FALSE(shown("/instrationpanel"));
  runUntil([&] { return shown("/instrationpanel"); }, 0.2);
  EXPECT_FALSE(shown(intro.camera));
  EXPECT_TRUE(shown("/rcccam"));
  EXPECT_EQ(text("/instration"), intro.instruction);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LaterIntros,
    ::testing::Values(Intro{2, 25, "/strtcam3", "Follow The Arrows And throw mud"},
                      Intro{4, 8, "/startcam5", "Go To Working Area For Load stones"},
                      Intro{5, 9.5, "/startcam6", "Get Control And Start Constraction"},
                      Intro{7, 9, "/startcam7", "Get Control And Start Constraction"}));

class ChaseOffset : public LegacyLevel, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ChaseOffset, IsRaisedFromLevelTwoOn) {
  const int32_t level = GetParam();
  startLevel(level);
  rt().frame();
  // 0.5 is the offset the scene builder gives the camera, so below level 2 it stays as built.
  EXPECT_FLOAT_EQ(chase().tpsOffset(), level >= 2 ? 2.f : 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChaseOffset, ::testing::Values(0, 1, 2, 9));

class Traffic : public LegacyLevel, public ::testing::WithParamInterface<int> {};

TEST_P(Traffic, RunsOnlyAboveFourGigabytes) {
  gw::RuntimeOptions options;
  options.deviceMemoryMb = GetParam();
  startLevel(3, options);
  rt().frame();
  EXPECT_EQ(find("/Traffic").require<gw::TrafficSpawner>().enabled(), GetParam() > 4096);
}

// 4096 is the boundary itself and must have no traffic; 4097 is the first size that has it.
INSTANTIATE_TEST_SUITE_P(DeviceMemory, Traffic, ::testing::Values(4096, 4097));

TEST_F(LegacyLevel, HandbrakeFollowsTheStoredControlThroughTheCycle) {
  startLevel(3);
  auto handbrake = [&] { return find("/handbreak").transform().position(); };
  rt().frame();
  // The position follows in the frame after a control change, so a frame runs before each check.
  // The cycle goes on to touch buttons, then the steering wheel, stored as 2, then gyro, stored as
  // 0. The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(handbrake(), (gw::Vec3{10, 20, 0}));
  find("/GM").require<Gamemanager>().ChangeControlls();
  EXPECT_EQ(rt().service<gw::Vehicles>().inputMode(), gw::VehicleInputMode::TouchButtons);
  rt().frame();
  EXPECT_EQ(handbrake(), (gw::Vec3{30, 40, 0}));
  find("/GM").require<Gamemanager>().ChangeControlls();
  EXPECT_EQ(rt().service<gw::Vehicles>().inputMode(), gw::VehicleInputMode::SteeringWheel);
  EXPECT_EQ(prefs().getInt("control", -1), 2);
  rt().frame();
  EXPECT_EQ(handbrake(), (gw::Vec3{30, 40, 0}));  // left where it was
  find("/GM").require<Gamemanager>().ChangeControlls();
  EXPECT_EQ(rt().service<gw::Vehicles>().inputMode(), gw::VehicleInputMode::Gyro);
  EXPECT_EQ(prefs().getInt("control", -1), 0);
  // 7 is outside the cycle, and the call leaves it stored as it is.
  prefs().setInt("control", 7);
  find("/GM").require<Gamemanager>().ChangeControlls();
  EXPECT_EQ(prefs().getInt("control", -1), 7);
}

TEST_F(LegacyLevel, PauseStopsTheCountdownAndResumeLeavesTheCraneSlowed) {
  startLevel(4);
  rt().frame();
  Gamemanager& gm = find("/GM").require<Gamemanager>();
  gm.pause();
  EXPECT_TRUE(shown("/pausepanel"));
  const float left = gm.levelTimer().timeRemaining;
  // runUntil waits on game time, so a pause has to leave the clock running, or this wait would not
  // end. It is the countdown that stands still.
  runUntil([] { return false; }, 1);
  EXPECT_FLOAT_EQ(gm.levelTimer().timeRemaining, left);
  for (const char* v : {"/crane", "/DumbTruck", "/loadertruck", "/Machine"})
    EXPECT_FLOAT_EQ(drag(v), 8) << v;
  gm.resume();
  EXPECT_FALSE(shown("/pausepanel"));
  // The crane is checked apart: it keeps the pause's drag of 8 while the vehicles listed below go
  // to 0.01.
  EXPECT_FLOAT_EQ(drag("/crane"), 8);
  for (const char* v :
       {"/DumbTruck", "/loadertruck", "/wheelloader", "/roadroller", "/watertanker", "/Machine"})
    EXPECT_FLOAT_EQ(drag(v), 0.01f) << v;
  rt().frame();
  EXPECT_LT(gm.levelTimer().timeRemaining, left);
}

TEST_F(LegacyLevel, NextPlaysTheFollowingLevel) {
  startLevel(3);
  rt().frame();
  find("/GM").require<Gamemanager>().next();
  // One frame is for the change of scene, the other for the new manager to write its label: 3
  // becomes levelno 4, shown as 5.
  rt().frame();
  rt().frame();
  EXPECT_EQ(Mainmanu::levelno, 4);
  EXPECT_EQ(rt().scenes().activeBuildIndex(), 1);
  EXPECT_EQ(text("/levelno"), "5");
}

// (level, button): each leads to the legacy menu and leaves the level chosen
class ToTheMenu
    : public LegacyLevel,
      public ::testing::WithParamInterface<std::pair<int32_t, void (Gamemanager::*)()>> {};

TEST_P(ToTheMenu, LoadsTheLegacyMenu) {
  auto [level, button] = GetParam();
  startLevel(level);
  rt().frame();
  (find("/GM").require<Gamemanager>().*button)();
  rt().frame();
  EXPECT_EQ(rt().scenes().activeBuildIndex(), 0);
  EXPECT_EQ(Mainmanu::levelno, level);
}

// Level 9 is the last of ten, so next has no level to go on to and opens the menu instead.
INSTANTIATE_TEST_SUITE_P(Buttons, ToTheMenu,
                         ::testing::Values(std::pair{9, &Gamemanager::next},
                                           std::pair{2, &Gamemanager::home},
                                           std::pair{2, &Gamemanager::lavels}));

TEST_F(LegacyLevel, RunningOutOfTimeFailsOnceAndShowsTheTimeLeft) {
  // The hook has to be set before startLevel, which builds the scene and calls it.
  adjustLevel = [](Gamemanager& gm, gw::Scene&) {
    gm.levels[3]->require<TimerSeconds>().timeRemaining = 9.5f;
  };
  startLevel(3);
  rt().frame();
  rt().frame();
  // After two frames about 9.47 seconds are left and 10 is shown: a second already begun counts in
  // full.
  EXPECT_EQ(text("/Time"), "00:10");
  runUntil([&] { return shown("/failpanel"); }, 10);
  EXPECT_TRUE(shown("/failpanel"));
  // Hidden by hand, the panel would come back during the next two seconds if the failure fired
  // again. The log count below checks the same.
  find("/failpanel").setActive(false);
  runUntil([] { return false; }, 2);
  EXPECT_FALSE(shown("/failpanel"));
  std::size_t logged = 0;
  for (const auto& line : gw::Log::recent())
    logged += line.text == "Time has run out!";
  EXPECT_EQ(logged, 1u);
  EXPECT_FLOAT_EQ(find("/Level3").require<TimerSeconds>().timeRemaining, 0);
}

TEST_F(LegacyLevel, ACountdownStartingAtZeroFailsOnItsFirstFrame) {
  adjustLevel = [](Gamemanager& gm, gw::Scene&) {
    gm.levels[5]->require<TimerSeconds>().timeRemaining = 0;
  };
  startLevel(5);
  rt().frame();
  rt().frame();
  EXPECT_TRUE(shown("/failpanel"));
}

TEST_F(LegacyLevel, CompletePanelShowsTheTimeUsedAndTheCoins) {
  startLevel(3);
  rt().frame();
  find("/Level3").require<TimerSeconds>().timeRemaining = 15.4f;
  // Stopped so that 15.4 stays put: 60 - 15.4 gives 44.6 seconds used, and the label drops the
  // fraction.
  find("/Level3").require<TimerSeconds>().setEnabled(false);
  prefs().setInt("coins", 3000);
  find("/completepanel").setActive(true);
  rt().frame();
  EXPECT_EQ(text("/lvltimetxt"), "00:44");
  EXPECT_EQ(text("/coins"), "3000");
}

TEST_F(LegacyLevel, CheckpointsHandOnSoundAndGoAway) {
  startLevel(3);
  rt().frame();
  // The second checkpoint is made first because the other one needs its address. It starts hidden,
  // so its showing up proves the hand-on.
  gw::GameObject& second = addZone("Cp2", "Untagged", {0, 0, 50});
  second.addComponent<CheckPoint>();
  second.setActive(false);
  gw::GameObject& first = addZone("Cp1", "Untagged", {0, 0, 30});
  first.addComponent<CheckPoint>().nextCp = &second;
  driveInto("/Truck", "/Cp1");
  rt().frame();
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  EXPECT_TRUE(find("/cpSound").require<gw::AudioSource>().isPlaying());
  // The one-second clip would still be playing from the first checkpoint and hide a missing second
  // sound.
  find("/cpSound").require<gw::AudioSource>().stop();
  driveInto("/Truck", "/Cp2");
  rt().frame();
  EXPECT_FALSE(second.activeSelf());
  EXPECT_TRUE(find("/cpSound").require<gw::AudioSource>().isPlaying());
}

}  // namespace
