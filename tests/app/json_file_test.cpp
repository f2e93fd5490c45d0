/*
 * Checks that a path which gives no usable JSON ends in one error carrying that path, both
 * straight from gw::readJsonFile and through gw::runWalkthrough, where the error becomes the
 * walkthrough's result line.
 */
#include "app/json_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/walkthrough_runner.h"
#include "app_test_assets.h"

namespace {

class JsonFileTest : public gw::test::TempAssets {};

// Every path a person can hand the game as a script or a walkthrough ends in one error that
// names the file, never in an exception.
TEST_F(JsonFileTest, FilesThatCannotBeUsedGiveOneErrorNamingThem) {
  // Breaks off inside the list, so the file can be read but not parsed.
  write("bad.json", "{\"steps\": [");
  // A folder with a file's ending, to show that the name does not decide what it is.
  std::filesystem::create_directories(root() / "folder.json");
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {(root() / "folder.json").string(), "is a folder, not a file"},
      {root().string(), "is a folder, not a file"},
      {(root() / "missing.json").string(), "cannot read the file"},
      {(root() / "bad.json").string(), "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::vector<gw::LoadError> errors;
    EXPECT_FALSE(gw::readJsonFile(c.path, errors)) << c.path;
    ASSERT_EQ(errors.size(), 1u) << c.path;
    EXPECT_EQ(errors[0].file, c.path);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

TEST_F(JsonFileTest, AFolderGivenAsAWalkthroughFailsThatWalkthroughOnly) {
  std::filesystem::create_directories(root() / "walkthroughs" / "folder");
  gw::AppOptions o;
  o.command = gw::Command::Walkthrough;
  gw::WalkthroughOutcome out = gw::runWalkthrough(root() / "walkthroughs" / "folder", o);
  EXPECT_FALSE(out.passed);
  // No document could be read to give a name, so the line uses the last part of the path; no game
  // time has passed either.
  EXPECT_EQ(out.line(), "FAIL folder (0.0 s): " + (root() / "walkthroughs" / "folder").string() +
                            ": is a folder, not a file");
}

}  // namespace
