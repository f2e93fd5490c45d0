#include "platform/ui/clock_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// The label is printed without float formatting where it can be; it must read as the printf
// pattern both countdowns showed, including the values no countdown should reach.
TEST(ClockText, ReadsAsThePrintfPatternOfWholeMinutesAndSeconds) {
  const float cases[] = {0,       0.4f, 5.9f, 59.99f, 60,    61.5f, 80,  599,
                         3599.5f, 6000, 1e6f, 6e9f,   -0.5f, -3,    -61, 1e30f};
  for (float t : cases) {
    char expected[128];
    std::snprintf(expected, sizeof expected, "%02.0f:%02.0f", double(std::floor(t / 60)),
                  double(std::floor(std::fmod(t, 60.f))));
    EXPECT_EQ(gw::clockText(t), expected) << t;
  }
}

}  // namespace
