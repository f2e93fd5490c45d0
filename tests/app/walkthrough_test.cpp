#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/walkthrough.h"
#include "app/walkthrough_runner.h"
#include "app_test_assets.h"
#include "app_test_components.h"
#include "app_test_json.h"
#include "platform/prefs.h"

namespace {

std::vector<std::string> faults(const std::string& text) {
  std::vector<std::string> out;
  for (const gw::LoadError& e : gw::validateWalkthrough("w.json", gw::test::jsonOf(text))) {
    out.push_back(e.toString());
  }
  return out;
}

TEST(Walkthrough, ReadsTheHeader) {
  gw::WalkthroughRead r = gw::parseWalkthrough(gw::test::jsonOf(R"({
    "name": "road-level-0", "start": {"mode": "road", "level": 0}, "timeLimit": 240,
    "expect": "complete", "steps": [{"wait": 1}]})"),
                                               "w.json");
  ASSERT_TRUE(r.ok()) << r.errors.front().toString();
  EXPECT_EQ(r.walkthrough.name, "road-level-0");
  EXPECT_EQ(r.walkthrough.start.mode, "road");
  EXPECT_EQ(r.walkthrough.start.level, 0);
  EXPECT_EQ(r.walkthrough.timeLimit, 240);
  EXPECT_EQ(r.walkthrough.script.steps.size(), 1u);
}

TEST(Walkthrough, HeaderFaultsHaveTheirPointers) {
  const std::string steps = R"("steps": [{"wait": 1}])";
  struct Case {
    std::string text;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {R"({"start": {"scene": "Splash"}, "timeLimit": 5, )" + steps + "}",
       {"w.json: needs a \"name\" (text)"}},
      {R"({"name": "x", "timeLimit": 5, )" + steps + "}", {"w.json: needs a \"start\""}},
      {R"({"name": "x", "start": {"scene": "Splash"}, )" + steps + "}",
       {"w.json: needs a \"timeLimit\" (seconds)"}},
      {R"({"name": "x", "start": {"scene": "Splash"}, "timeLimit": -2, )" + steps + "}",
       {"w.json:/timeLimit: expected a number of seconds, more than 0"}},
      {R"({"name": "x", "start": {"mode": "sea", "level": 0}, "timeLimit": 5, )" + steps + "}",
       {"w.json:/start/mode: expected road, tunnel or snow"}},
      {R"({"name": "x", "start": {"mode": "road"}, "timeLimit": 5, )" + steps + "}",
       {"w.json:/start: a mode start needs \"level\""}},
      {R"({"name": "x", "start": {"mode": "road", "level": -1}, "timeLimit": 5, )" + steps + "}",
       {"w.json:/start/level: expected a level index, 0 or more"}},
      {R"({"name": "x", "start": {"mode": "road", "scene": "Menu", "level": 1}, "timeLimit": 5, )" +
           steps + "}",
       {"w.json:/start: needs exactly one of \"mode\", \"legacy\" or \"scene\"",
        "w.json:/start/level: a scene start takes no level"}},
      {R"({"name": "x", "start": {"scene": "Menu", "lvl": 1}, "timeLimit": 5, )" + steps + "}",
       {"w.json:/start/lvl: unknown start key \"lvl\""}},
      {R"({"name": "x", "start": {"scene": "Menu"}, "timeLimit": 5, "expect": "win", )" + steps +
           "}",
       {"w.json:/expect: expected \"complete\" or \"failed\""}},
      {R"({"name": "x", "start": {"scene": "Menu"}, "timeLimit": 5, "author": "me", )" + steps +
           "}",
       {"w.json:/author: unknown walkthrough key \"author\""}},
      {R"({"name": "x", "start": {"scene": "Menu"}, "timeLimit": 5, "steps": [{"wait": 1, "x": 2}]})",
       {"w.json:/steps/0/x: unknown key \"x\" for a wait step"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(faults(c.text), c.faults) << c.text;
}

class WalkthroughRunTest : public gw::test::TempAssets {
 protected:
  gw::AppOptions options(std::vector<std::string> files) {
    gw::AppOptions o;
    o.command = gw::Command::Walkthrough;
    for (const std::string& f : files)
      o.walkthroughs.emplace_back(root() / f);
    return o;
  }
};

TEST_F(WalkthroughRunTest, OneLinePerWalkthroughAndTheStatusOfAll) {
  write("walkthroughs/pass.json", R"({"name": "first-panel", "start": {"scene": "First"},
    "timeLimit": 10, "steps": [
      {"wait": 1},
      {"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 0},
      {"waitActive": "/Panel/A", "timeout": 1}]})");
  write("walkthroughs/slow.json", R"({"name": "too-slow", "start": {"scene": "first"},
    "timeLimit": 2, "steps": [{"waitActive": "/Panel/A", "timeout": 30}]})");
  write("walkthroughs/broken.json", R"({"name": "broken", "start": {"scene": "First"},
    "timeLimit": 2, "steps": [{"presss": "/Panel"}]})");
  write("walkthroughs/nowhere.json", R"({"name": "nowhere", "start": {"scene": "Third"},
    "timeLimit": 2, "steps": []})");

  struct Case {
    const char* file;
    bool passed;
    std::string line;
  };
  const std::string broken = (root() / "walkthroughs/broken.json").string();
  const std::vector<Case> cases = {
      {"walkthroughs/pass.json", true, "PASS first-panel (1.0 s)"},
      {"walkthroughs/slow.json", false,
       "FAIL too-slow (2.0 s): script unfinished at step 1 of 1 (/steps/0, waitActive /Panel/A): "
       "time limit of 2.0 s reached"},
      {"walkthroughs/broken.json", false,
       "FAIL broken (0.0 s): " + broken +
           ":/steps/0: a step needs one action: call, drive, driveTo, expect, expectPref, "
           "joystick, log, press, scrollbar, slider, wait, waitActive, waitInactive, walkTo (and "
           "1 more)"},
      {"walkthroughs/nowhere.json", false,
       "FAIL nowhere (0.0 s): no scene \"Third\" in the build list (2 scenes)"},
      {"walkthroughs/missing.json", false,
       "FAIL missing (0.0 s): " + (root() / "walkthroughs/missing.json").string() +
           ": cannot read the file"},
  };
  for (const Case& c : cases) {
    gw::WalkthroughOutcome out = gw::runWalkthrough(root() / c.file, options({}));
    EXPECT_EQ(out.passed, c.passed) << c.file;
    EXPECT_EQ(out.line(), c.line);
  }

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(gw::runWalkthroughs(options({"walkthroughs/pass.json"})), 0);
  EXPECT_EQ(gw::runWalkthroughs(options({"walkthroughs/pass.json", "walkthroughs/slow.json"})), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PASS first-panel (1.0 s)\nPASS first-panel (1.0 s)\nFAIL too-slow (2.0 s): script "
            "unfinished at step 1 of 1 (/steps/0, waitActive /Panel/A): time limit of 2.0 s "
            "reached\n1 passed, 1 failed\n");
}

TEST_F(WalkthroughRunTest, EachRunStartsFromAFreshDataFolderUnlessOneIsGiven) {
  // A fresh folder holds no preference; a given folder is used as it is.
  write("walkthroughs/store.json", R"({"name": "store", "start": {"scene": "First"},
    "timeLimit": 5, "steps": [{"expectPref": "seen", "int": 1}]})");
  gw::AppOptions o = options({});
  EXPECT_FALSE(gw::runWalkthrough(root() / "walkthroughs/store.json", o).passed);
  gw::Prefs(dataDir()).setInt("seen", 1);
  o.dataDir = dataDir();
  gw::WalkthroughOutcome given = gw::runWalkthrough(root() / "walkthroughs/store.json", o);
  EXPECT_TRUE(given.passed) << given.line();
}

}  // namespace
