// Time: frame time without drift, physics steps per frame and their cap, time-scale segments,
// and a headless real-time clock that never sleeps for real.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include "platform/clock.h"
#include "support/runtime_fixture.h"

namespace {

using gw::Clock;

TEST(ClockTime, AnHourOfFramesDoesNotDrift) {
  Clock clock(1.0 / 60.0);
  for (int i = 0; i < 216000; ++i)
    clock.beginFrame();
  EXPECT_NEAR(clock.time(), 3600.0, 1e-9);
  EXPECT_NEAR(clock.unscaledTime(), 3600.0, 1e-9);
  EXPECT_EQ(clock.frameCount(), 216000u);
  EXPECT_NEAR(clock.deltaTime(), 1.0 / 60.0, 1e-6);
}

struct StepCase {
  double frameDt;
  int frames;
  int steps;  // physics steps over those frames
};
// Read in test names and failures.
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "dt=" << c.frameDt << " frames=" << c.frames;
}

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, FollowTheScaledTime) {
  const StepCase& c = GetParam();
  Clock clock(c.frameDt);
  int steps = 0;
  for (int i = 0; i < c.frames; ++i) {
    int n = clock.beginFrame();
    EXPECT_GE(n, 0);
    EXPECT_LE(n, clock.maxPhysicsStepsPerFrame());
    steps += n;
  }
  EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, PhysicsSteps,
                         ::testing::Values(StepCase{1.0 / 60, 60, 50},
                                           StepCase{1.0 / 60, 3600, 3000}, StepCase{0.02, 50, 50},
                                           StepCase{0.01, 100, 50}, StepCase{1.0 / 30, 30, 50},
                                           StepCase{0.1, 10, 50}, StepCase{0.5, 2, 50},
                                           StepCase{1, 3, 150}, StepCase{0.3, 10, 150}));

TEST(ClockTime, OneHugeFrameRunsAtMostTheCapAndDropsTheBacklog) {
  Clock clock(1.0 / 60);
  clock.setTimeScale(100);  // one frame of 1.67 s of game time
  EXPECT_EQ(clock.beginFrame(), Clock::kMaxPhysicsStepsPerFrame);
  clock.setTimeScale(1);
  int steps = 0;
  for (int i = 0; i < 60; ++i)
    steps += clock.beginFrame();
  EXPECT_GE(steps, 49);  // one second's worth, not the 75 steps left behind
  EXPECT_LE(steps, 50);
}

TEST(ClockTime, TimeScaleSegmentsAddUp) {
  Clock clock(1.0 / 60);
  struct Segment {
    float scale;
    int frames;
  };
  double expected = 0;
  for (Segment s : {Segment{1, 60}, Segment{0.5f, 60}, Segment{3, 30}, Segment{0, 45}}) {
    clock.setTimeScale(s.scale);
    for (int i = 0; i < s.frames; ++i)
      clock.beginFrame();
    expected += s.scale * s.frames / 60.0;
    EXPECT_NEAR(clock.time(), expected, 1e-9);
    EXPECT_NEAR(clock.deltaTime(), s.scale / 60.0, 1e-6);
    EXPECT_NEAR(clock.unscaledDeltaTime(), 1 / 60.0, 1e-6);
  }
  EXPECT_NEAR(clock.unscaledTime(), 195 / 60.0, 1e-9);
  clock.setTimeScale(-2);  // no running backwards
  EXPECT_EQ(clock.timeScale(), 0);
}

TEST(ClockTime, HeadlessRealTimeNeverSleepsForReal) {
  Clock clock(1.0 / 60);
  auto wallBefore = std::chrono::steady_clock::now();
  double before = clock.realtimeSinceStartup();
  clock.sleepFor(3600);
  EXPECT_GE(clock.realtimeSinceStartup() - before, 3600);
  // A busy wait on the real-time clock ends.
  double until = clock.realtimeSinceStartup() + 0.01;
  while (clock.realtimeSinceStartup() < until) {
  }
  clock.beginFrame();
  EXPECT_GE(clock.realtimeSinceStartup(), 3600 + 1 / 60.0);
  EXPECT_LT(std::chrono::steady_clock::now() - wallBefore, std::chrono::seconds(1));
}

// A window's clock reads real time from the wall, but its frames take the same game time as
// headless ones: a script's waits then end on the same frames in both.
TEST(ClockTime, AWindowsFramesAdvanceByTheFrameTimeWhateverTheWallClockDoes) {
  for (double frameDt : {1.0 / 60, 1.0 / 30}) {
    Clock window(frameDt, true);
    Clock headless(frameDt);
    for (int i = 0; i < 90; ++i) {
      window.beginFrame();
      headless.beginFrame();
      ASSERT_EQ(window.time(), headless.time()) << "frame " << i;
    }
    EXPECT_NEAR(window.unscaledTime(), 90 * frameDt, 1e-9);
    EXPECT_NEAR(window.unscaledDeltaTime(), frameDt, 1e-6);
  }
}

class RunFor : public gw::test::RuntimeTest {};

TEST_F(RunFor, AdvancesScaledTimeAndDoesNotHangWhilePaused) {
  start([](gw::Scene&) {});
  rt().runFor(1);
  EXPECT_NEAR(rt().clock().time(), 1, 1e-9);
  rt().clock().setTimeScale(0);
  rt().runFor(1);  // counts unscaled time while paused
  EXPECT_NEAR(rt().clock().unscaledTime(), 2, 1e-9);
  EXPECT_NEAR(rt().clock().time(), 1, 1e-9);
  rt().clock().setTimeScale(2);
  rt().runFor(1);
  EXPECT_NEAR(rt().clock().time(), 2, 1e-9);
  EXPECT_EQ(rt().clock().frameCount(), 150u);
}

}  // namespace
