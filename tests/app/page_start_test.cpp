/*
 * Checks gw::parsePageStart, which accepts less than the command line does: a mode with a level,
 * or nothing at all. The result is the same gw::ParsedArgs, so an accepted pair leaves the data
 * folder and the script empty, and a refusal shows in ok() and in the error.
 */
#include "app/page_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PageStart, TakesAModeAndALevel) {
  gw::ParsedArgs none = gw::parsePageStart({});
  ASSERT_TRUE(none.ok()) << none.error;
  EXPECT_TRUE(none.options.mode.empty());
  EXPECT_FALSE(none.options.level);

  // The level comes first here, so the two may stand in either order.
  gw::ParsedArgs level = gw::parsePageStart({"--level", "1", "--mode", "road"});
  ASSERT_TRUE(level.ok()) << level.error;
  EXPECT_EQ(level.options.command, gw::Command::Play);
  EXPECT_EQ(level.options.mode, "road");
  EXPECT_EQ(level.options.level, 1);
  EXPECT_TRUE(level.options.dataDir.empty());
  EXPECT_TRUE(level.options.script.empty());
}

TEST(PageStart, RefusesAnythingElse) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The form --mode=road is refused, although parseArgs takes --scene=2. A refused name is quoted
  // without its leading dashes, so "--data-dir" is looked for as "data-dir".
  const std::vector<Case> cases = {
      {{"--data-dir", "/persist"}, "a mode and a level only, not \"data-dir\""},
      {{"--mode", "road", "--level", "1", "--script", "/assets/x.json"}, "not \"script\""},
      {{"--mode=road", "--level=1"}, "not \"mode=road\""},
      {{"soak", "--seconds"}, "not \"soak\""},
      {{"--mode", "--help"}, "the value \"--help\", which is no mode"},
      {{"--level", "-1", "--mode", "road"}, "which is no level"},
      {{"--mode", "road", "--level"}, "level without a value"},
      {{"--mode", "moon", "--level", "1"}, "expected road, tunnel or snow"},
      {{"--mode", "road", "--level", "x"}, "expected a whole number"},
      {{"--level", "2"}, "--level needs --mode"},
  };
  for (const Case& c : cases) {
    gw::ParsedArgs p = gw::parsePageStart(c.args);
    EXPECT_FALSE(p.ok()) << c.says;
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
  }
}

}  // namespace
