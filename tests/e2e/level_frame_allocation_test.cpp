// Every shipped level, played headless by its walkthrough (or left running when it has none), must
// not allocate frame after frame once it has started: allocations may come with events (a panel
// shown, a zone entered), never again and again as the game runs on. A level that does fails with
// its name, the frame and the call stack of that frame's first allocation.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "e2e_support.h"
#include "support/shipped_levels.h"

namespace {

using gw::test::LevelPlay;
using gw::test::ShippedLevel;

// A second of frames; more allocating frames than this in it is allocation that recurs.
constexpr std::size_t kWindow = 60;
constexpr std::size_t kMostAllocatingFrames = 10;

TEST(LevelFrameAllocations, EveryModeShipsLevels) {
  std::vector<ShippedLevel> levels = gw::test::shippedLevels(gw::defaultAssetsDir());
  for (const std::string& mode : gw::test::kModes) {
    bool found = false;
    for (const ShippedLevel& l : levels)
      found = found || l.mode == mode;
    EXPECT_TRUE(found) << mode << " has no level that starts";
  }
}

TEST(LevelFrameAllocations, NoShippedLevelAllocatesFrameAfterFrame) {
  for (const ShippedLevel& level : gw::test::shippedLevels(gw::defaultAssetsDir())) {
    SCOPED_TRACE(level.name());
    gw::e2e::freshProcessState();
    LevelPlay play = gw::test::playLevel(level);
    ASSERT_TRUE(play.passed) << level.name() << ": " << play.reason;
    ASSERT_GT(play.steadyFrames(), kWindow);
    auto from = play.recurringAllocations(kWindow, kMostAllocatingFrames);
    if (!from) continue;
    gw::e2e::freshProcessState();
    LevelPlay again = gw::test::playLevel(level, *from);
    ADD_FAILURE() << level.name() << " allocates in more than " << kMostAllocatingFrames << " of "
                  << kWindow << " frames from frame " << *from << " ("
                  << play.allocatingSteadyFrames() << " of " << play.steadyFrames()
                  << " steady frames allocate); the first allocation of frame " << *from
                  << " is made at:\n"
                  << again.allocationStack;
  }
}

// The measure itself: events allocate once, recurring work again and again.
TEST(LevelFrameAllocations, OnlyAllocationsThatRecurWithinASecondCount) {
  struct Case {
    const char* what;
    std::vector<std::size_t> events;  // frames that allocate once
    std::size_t recurFrom = 0;        // 0: nothing recurs
    std::size_t every = 1;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {"none", {}, 0, 1, std::nullopt},
      {"the starts of the first frame", {0}, 0, 1, std::nullopt},
      {"a few events", {5, 6, 7, 300, 301, 500}, 0, 1, std::nullopt},
      {"every frame from frame 100", {}, 100, 1, 100},
      {"every third frame from frame 40", {}, 40, 3, 40},
      {"every sixth frame", {}, 40, 6, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelPlay play;
    play.frames.resize(600);
    for (std::size_t f : c.events)
      play.frames[f].allocations = 2;
    for (std::size_t f = c.recurFrom; c.recurFrom && f < play.frames.size(); f += c.every)
      play.frames[f].allocations = 1;
    EXPECT_EQ(play.recurringAllocations(kWindow, kMostAllocatingFrames), c.found);
  }
}

}  // namespace
