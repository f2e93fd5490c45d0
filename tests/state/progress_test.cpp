/*
 * Checks the saved progress of the game modes and the cycling of the control setting, both kept as
 * integers in a preferences store. Each test works on a store in a temporary directory of its own,
 * seeds values straight into it where needed, calls the progress functions and reads the result
 * back.
 */
#include "state/progress.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/prefs.h"

namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs and different tests apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("gw-progress-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left, so the store starts
    // empty.
    std::filesystem::remove_all(dir_);
    prefs_ = std::make_unique<gw::Prefs>(dir_);
  }
  void TearDown() override {
    // The store is closed before its directory is deleted.
    prefs_.reset();
    std::filesystem::remove_all(dir_);
  }
  gw::Prefs& prefs() { return *prefs_; }
  // The new store is built before the assignment destroys the old one, so it finds only what has
  // been saved without waiting for the old one to close.
  void reopen() { prefs_ = std::make_unique<gw::Prefs>(dir_); }

  std::filesystem::path dir_;
  std::unique_ptr<gw::Prefs> prefs_;
};

TEST_F(Progress, KeysAreTheModeNamesFollowedByPlayedLevels) {
  // Spelled out in full because saved games depend on these keys: under another key the old value
  // would not be found and progress would read as 0.
  EXPECT_EQ(progress::key(Modes::tunnelConstructionMode), "tunnelConstructionModePlayedLevels");
  EXPECT_EQ(progress::key(Modes::roadConstructionMode), "roadConstructionModePlayedLevels");
  EXPECT_EQ(progress::key(Modes::snowMode), "snowModePlayedLevels");
}

TEST_F(Progress, FreshInstallOpensOnlyLevelZeroOfEveryMode) {
  for (Modes m : {Modes::tunnelConstructionMode, Modes::roadConstructionMode, Modes::snowMode}) {
    EXPECT_EQ(progress::read(prefs(), m), 0);
    EXPECT_TRUE(progress::isLevelOpen(prefs(), m, 0));
    for (int level = 1; level < 10; ++level)
      EXPECT_FALSE(progress::isLevelOpen(prefs(), m, level));
  }
}

TEST_F(Progress, RecordingIsByEqualitySoTheValueNeverSkipsOrFallsBack) {
  struct Case {
    int stored;
    int completed;
    int after;
  };
  // The value goes up by one only when the completed level equals it, so 0 becomes 1 but 2 with
  // level 5 completed stays 2.
  const Case cases[] = {
      {0, 0, 1},   // first completion
      {1, 0, 1},   // replaying a lower level stores nothing
      {2, 5, 2},   // a level above the value stores nothing either
      {9, 9, 10},  // the last of ten levels: the value may reach the level count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", completed " << c.completed);
    prefs().setInt(progress::key(Modes::roadConstructionMode), c.stored);
    bool stored = progress::recordCompletion(prefs(), Modes::roadConstructionMode, c.completed);
    // The return value tells whether anything was written, which is the same as whether the value
    // changed.
    EXPECT_EQ(stored, c.stored != c.after);
    EXPECT_EQ(progress::read(prefs(), Modes::roadConstructionMode), c.after);
  }
}

TEST_F(Progress, ModesKeepSeparateValuesAcrossARestart) {
  prefs().setInt(progress::key(Modes::snowMode), 3);
  reopen();
  for (int level = 0; level < 10; ++level) {
    // A level is open when it is not above the stored value: 3 opens levels 0 to 3.
    EXPECT_EQ(progress::isLevelOpen(prefs(), Modes::snowMode, level), level <= 3) << level;
    EXPECT_EQ(progress::isLevelOpen(prefs(), Modes::roadConstructionMode, level), level == 0);
  }
}

TEST_F(Progress, ControlCycleAppliesTheStoredModeAndAdvances) {
  struct Case {
    int stored;
    std::optional<int32_t> applied;
    int after;
  };
  // The stored value is applied and its successor saved, in the cycle 0, 1, 2, 0. A value outside
  // it, such as 7 or -1, applies nothing and is left as it is.
  const Case cases[] = {
      {0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {7, std::nullopt, 7}, {-1, std::nullopt, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs().setInt(progress::kControlKey, c.stored);
    EXPECT_EQ(progress::advanceControlCycle(prefs()), c.applied);
    EXPECT_EQ(prefs().getInt(progress::kControlKey, 0), c.after);
  }
}

TEST_F(Progress, AbsentControlKeyAppliesTouchButtonsFirst) {
  EXPECT_EQ(progress::advanceControlCycle(prefs()), 0);
  // The default of -5 would show up if nothing had been written.
  EXPECT_EQ(prefs().getInt(progress::kControlKey, -5), 1);
}

}  // namespace
