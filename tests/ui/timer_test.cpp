/*
 * Checks the level timer from the outside by stepping a headless runtime frame by frame. A test
 * starts a level with a chosen time limit, runs frames, then reads the label's text and color, the
 * remaining time, the panels and the log of ad calls. Failures are inferred from that log, so a
 * test that loads several levels must clear it between them.
 */
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "platform/math.h"
#include "platform/sanitizer.h"
#include "platform/sequence.h"
#include "platform/services/ads.h"
#include "support/level_fixture.h"

namespace {

class TimerTest : public gw::test::LevelTest {
 protected:
  gw::test::LevelScene& playWithTimer(float seconds, Modes mode = Modes::roadConstructionMode) {
    gw::test::LevelSetup setup;
    setup.withTimer = true;
    setup.timeInSeconds = seconds;
    return startLevel(mode, 1, setup);
  }
  // LevelFailed calls so far: each ends with an interstitial.
  std::size_t failures() {
    return static_cast<std::size_t>(
        std::count(ads().calls().begin(), ads().calls().end(), gw::AdCall::ShowInterstitial));
  }
  bool red() { return level().timerText->color() == gw::Color::red(); }
};

TEST_F(TimerTest, CountsDownTurnsRedAtTwentySecondsAndFailsTheLevelAFrameAfterTimeOut) {
  auto& scene = playWithTimer(80);
  rt().frame();
  EXPECT_EQ(scene.timerText->text(), "01:19");  // 80 s less one frame
  EXPECT_FALSE(red());

  // Each frame's step reads the remaining time first: red once it reads 20 s or less.
  float before = scene.timer->timeValue;
  // `before` ends up holding what the turning frame read at its start. The two checks after the
  // loop pin that frame as the first at or under 20: one step earlier the reading was still above
  // it.
  while (!red()) {
    before = scene.timer->timeValue;
    ASSERT_GT(before, 0);
    rt().frame();
  }
  EXPECT_LE(before, 20);
  EXPECT_GT(before + rt().clock().deltaTime(), 20);
  // The label is written after the step is subtracted, so a reading of 20 or just under already
  // shows 19 whole seconds.
  EXPECT_EQ(scene.timerText->text(), "00:19");

  // The frame that uses up the time does not fail the level itself, which is why two more frames
  // follow.
  while (scene.timer->timeValue > 0) {
    rt().frame();
    ASSERT_TRUE(red());
  }
  EXPECT_EQ(failures(), 0u);
  rt().frame();  // this frame's step finds the time out and waits a frame
  EXPECT_EQ(failures(), 0u);
  rt().frame();
  EXPECT_EQ(failures(), 1u);
  EXPECT_EQ(scene.timerText->text(), "00:00");
  EXPECT_TRUE(scene.failedPanel->activeSelf());
  EXPECT_TRUE(red());
}

TEST_F(TimerTest, ShortLimitsAreRedFromTheFirstFrame) {
  struct Case {
    float seconds;
    const char* firstFrame;
    const char* secondFrame;
    std::size_t failuresAfterTwoFrames;
  };
  // A limit of exactly 20 is red at once because the bound is inclusive. With 0 the first frame
  // finds the time out and waits, so the failure lands in the second.
  const Case cases[] = {{20, "00:19", "00:19", 0}, {15, "00:14", "00:14", 0}, {0, "", "00:00", 1}};
  playWithTimer(80);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    setup().timeInSeconds = c.seconds;
    load(Modes::roadConstructionMode, 1);
    // Cleared after the load, so that the counts below cover only this case's two frames.
    ads().clearCalls();
    rt().frame();
    EXPECT_TRUE(red());
    EXPECT_EQ(level().timerText->text(), c.firstFrame);
    EXPECT_EQ(failures(), 0u);
    rt().frame();
    EXPECT_EQ(level().timerText->text(), c.secondFrame);
    EXPECT_EQ(failures(), c.failuresAfterTwoFrames);
  }
}

TEST_F(TimerTest, AfterTimeOutTheLevelFailsEveryFrameWithOneRoundOfAds) {
  auto& scene = playWithTimer(0);
  rt().runFrames(2);
  ASSERT_TRUE(scene.failedPanel->activeSelf());
  // Each pass undoes the failure first, so a hidden canvas afterwards proves that this very frame
  // failed the level again.
  for (int i = 0; i < 10; ++i) {
    scene.ui->OkFirst();  // driving controls back, engine on
    rt().frame();
    EXPECT_FALSE(scene.rccCanvas->activeSelf());
    EXPECT_FALSE(scene.playerVehicle(1).engineRunning());
  }
  EXPECT_EQ(failures(), 1u);
  EXPECT_TRUE(scene.failedPanel->activeSelf());

  // With the timer's object inactive nothing repeats the failure, and the controls stay back.
  scene.timer->gameObject().setActive(false);
  scene.ui->OkFirst();
  rt().runFrames(10);
  EXPECT_TRUE(scene.rccCanvas->activeSelf());
}

TEST_F(TimerTest, AWonLevelKeepsItsTimeOnShowAndCannotRunOutOfIt) {
  auto& scene = playWithTimer(2);
  rt().runFor(1);
  scene.ui->LevelComplete();
  // Held as a copy, to compare with the label after ten more seconds, far beyond the roughly one
  // second left.
  std::string shown = scene.timerText->text();
  float left = scene.timer->timeValue;
  rt().runFor(10);
  EXPECT_EQ(scene.timerText->text(), shown);
  EXPECT_EQ(scene.timer->timeValue, left);
  EXPECT_FALSE(scene.failedPanel->activeSelf());
  EXPECT_TRUE(scene.completePanel->activeSelf());
}

TEST_F(TimerTest, TheLimitComesFromTheRecordAtCommonInfosLevel) {
  gw::test::LevelSetup setup;
  setup.withTimer = true;
  setup.testing = {{Modes::tunnelConstructionMode, 1}};  // selectedLevel 1, currentLevel 4
  setup.extra = [](gw::Scene&, gw::test::LevelScene& scene) {
    // Only record 4 gets 125 s; less one frame that shows as 02:04.
    scene.gameMaster->constructionModeLevelInfo[4].timeInSeconds = 125;
  };
  auto& scene = startLevel(Modes::tunnelConstructionMode, 4, setup);
  rt().frame();
  EXPECT_EQ(scene.timerText->text(), "02:04");
}

TEST_F(TimerTest, FormatsWholeMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Fractions are cut, negatives show as zero, and minutes run past 99 with no hours: 6000 / 60 =
  // 100. The last case exceeds a 32-bit integer's range.
  const Case cases[] = {{80, "01:20"}, {5.9f, "00:05"},    {6000, "100:00"},
                        {-3, "00:00"}, {59.99f, "00:59"},  {60, "01:00"},
                        {0, "00:00"},  {3599.5f, "59:59"}, {6e9f, "100000000:00"}};
  for (const Case& c : cases)
    EXPECT_EQ(Timer::format(c.seconds), c.text) << c.seconds;
}

TEST_F(TimerTest, ASequenceEveryFrameAllocatesNothingInSteadyState) {
#if GW_ADDRESS_SANITIZER
  GTEST_SKIP() << "sanitizer builds hand every sequence frame back to the heap";
#endif
  auto& scene = playWithTimer(20);
  rt().runFrames(60);
  // Baseline taken after 60 warm-up frames, so the pool's first allocations are not counted.
  std::size_t counting = gw::poolHeapAllocations();
  rt().runFrames(600);
  EXPECT_EQ(gw::poolHeapAllocations(), counting);
  // Timed out, each frame's sequence waits a frame before it fails the level.
  rt().runFrames(600);
  // Makes sure the second measurement covers the timed-out path and not more counting down.
  ASSERT_LE(scene.timer->timeValue, 0);
  std::size_t failing = gw::poolHeapAllocations();
  rt().runFrames(600);
  EXPECT_EQ(gw::poolHeapAllocations(), failing);
}

}  // namespace
