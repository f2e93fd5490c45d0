#include "level/frame_rate_manager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/log.h"
#include "platform/services/device.h"
#include "support/level_fixture.h"
#include "support/runtime_fixture.h"

namespace {

// Headless frames are 1/60 s; the limiter holds 30 frames per second, so it blocks every frame.
constexpr float kRate = 30;
constexpr double kStep = 1.0 / kRate;
constexpr double kFrame = 1.0 / 60;

class FrameRateManagerTest : public gw::test::RuntimeTest {
 protected:
  void startLimiter(float rate) {
    rate_ = rate;
    start([this](gw::Scene& s) {
      limiter_ = &s.createObject("FrameRate").addComponent<FrameRateManager>();
      limiter_->TargetFrameRate = rate_;
    });
  }
  // Builds the scene anew with another rate.
  void reloadWith(float rate) {
    rate_ = rate;
    rt().scenes().loadNow(0);
  }
  double deadline() { return *gw::test::sceneField<float>(*limiter_, "CurrentFrameTime"); }
  // The headless clock's virtual real time (each read moves it on by a microsecond).
  double realTime() { return rt().clock().realtimeSinceStartup(); }

  FrameRateManager* limiter_ = nullptr;
  float rate_ = kRate;
};

TEST_F(FrameRateManagerTest, OnCreationHandsThePlatformItsCeilingAndTurnsVSyncOff) {
  startLimiter(kRate);
  auto& device = rt().service<gw::Device>();
  EXPECT_EQ(device.targetFrameRate(), 9999);
  EXPECT_EQ(device.vSyncCount(), 0);
  EXPECT_NEAR(deadline(), 0, 1e-4);  // the real time when the scene was created
}

TEST_F(FrameRateManagerTest, EachFrameBlocksUntilADeadlineOneStepAfterThePrevious) {
  startLimiter(kRate);
  for (int i = 0; i < 90; ++i) {
    SCOPED_TRACE(i);
    double before = deadline();
    rt().frame();
    EXPECT_NEAR(deadline() - before, kStep, 1e-5);
    double real = realTime();
    EXPECT_GE(real, deadline());
    EXPECT_LT(real, deadline() + 1e-3);
  }
  // 90 frames of 1/60 s took 3 s of (virtual) real time.
  EXPECT_NEAR(realTime(), 3.0, 1e-3);
}

TEST_F(FrameRateManagerTest, AfterAStallFramesRunUnpacedUntilTheDeadlinesCatchUp) {
  startLimiter(kRate);
  rt().runFrames(10);
  rt().clock().sleepFor(0.5);  // a stall of half a second
  // The gap closes by 1/30 - 1/60 s a frame: 30 frames run without waiting.
  for (int i = 0; i < 28; ++i) {
    SCOPED_TRACE(i);
    double realBefore = realTime();
    double deadlineBefore = deadline();
    rt().frame();
    EXPECT_NEAR(deadline() - deadlineBefore, kStep, 1e-5);
    EXPECT_NEAR(realTime() - realBefore, kFrame, 1e-4);
    EXPECT_LT(deadline(), realTime());
  }
  rt().runFrames(4);
  EXPECT_GE(realTime(), deadline());
  EXPECT_LT(realTime(), deadline() + 1e-3);
}

TEST_F(FrameRateManagerTest, HeadlessBlockingAdvancesTheVirtualClockOnly) {
  startLimiter(2);
  auto wallStart = std::chrono::steady_clock::now();
  rt().runFrames(20);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  EXPECT_NEAR(realTime(), 10.0, 1e-3);
  EXPECT_LT(wall, 2.0);
}

TEST_F(FrameRateManagerTest, ARateThatIsNotPositiveIsASceneErrorAndFramesRunUnpaced) {
  startLimiter(kRate);
  for (float rate : {0.0f, -60.0f}) {
    SCOPED_TRACE(rate);
    gw::Log::clear();
    reloadWith(rate);
    rt().frame();
    EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                  "FrameRateManager.TargetFrameRate on /FrameRate"));
    double before = realTime();
    rt().runFrames(10);
    EXPECT_NEAR(realTime() - before, 10 * kFrame, 1e-4);
  }
}

}  // namespace
