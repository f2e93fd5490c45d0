// The client's frames keep pace with the wall clock, in simulated wall time.
#include "app/client/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace gw::client {
namespace {

constexpr double kDt = 0.02;

TEST(FramePacer, RunsTheFramesTheWallClockHasMadeDue) {
  struct Case {
    const char* what;
    std::vector<double> passes;  // wall times of the loop's passes
    std::vector<int> frames;     // frames run at each
    double nextDue;              // after the last pass
  };
  const Case cases[] = {
      {"a pass per frame", {10, 10.02, 10.04}, {1, 1, 1}, 10.06},
      {"early passes still run a frame", {10, 10.005, 10.01}, {1, 1, 1}, 10.06},
      {"a slow pass is made up without drawing", {10, 10.02, 10.08}, {1, 1, 3}, 10.1},
      {"at most a few frames per pass", {10, 10.02, 10.4}, {1, 1, 8}, 10.42},
      {"after a stall the schedule starts again", {10, 11, 11.02, 11.04}, {1, 8, 1, 1}, 11.06},
  };
  for (const Case& c : cases) {
    FramePacer pacer(kDt);
    std::vector<int> ran;
    for (double t : c.passes)
      ran.push_back(pacer.framesDue(t));
    EXPECT_EQ(ran, c.frames) << c.what;
    EXPECT_NEAR(pacer.nextDue(), c.nextDue, 1e-9) << c.what;
  }
}

TEST(FramePacer, AnHourOfFramesStaysOnTheWallClock) {
  FramePacer pacer(1.0 / 60);
  long frames = 0;
  for (long i = 0; i < 60L * 3600; ++i)
    frames += pacer.framesDue(5 + static_cast<double>(i) / 60);
  EXPECT_EQ(frames, 60L * 3600);
  EXPECT_NEAR(pacer.nextDue(), 5 + 3600.0, 1e-6);
}

}  // namespace
}  // namespace gw::client
