/*
 * Checks walkthroughs, JSON texts that name a start, a time limit and script steps, from parsing
 * up to the line printed for a run. The first tests read texts in memory and compare the values,
 * or the fault messages with their pointers. The others write files into a temporary folder and
 * run them: a run reads its file, puts the declared preferences into a store, plays the steps
 * against the time limit and gives an outcome with a PASS or FAIL line. Stored preferences may or
 * may not outlive a run depending on the call used, so the order of runs within a test matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/startup.h"
#include "app/walkthrough.h"
#include "app/walkthrough_runner.h"
#include "app_test_assets.h"
#include "app_test_components.h"
#include "app_test_json.h"
#include "platform/prefs.h"

namespace {

// Gives the faults as text, in the order the validation reports them; an empty list means a valid
// walkthrough. The name "w.json" is merely the prefix of each message, and no such file is read.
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
  // The message after a failed check is evaluated just when it fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(r.ok()) << r.errors.front().toString();
  EXPECT_EQ(r.walkthrough.name, "road-level-0");
  EXPECT_EQ(r.walkthrough.start.mode, "road");
  EXPECT_EQ(r.walkthrough.start.level, 0);
  EXPECT_EQ(r.walkthrough.timeLimit, 240);
  EXPECT_EQ(r.walkthrough.script.steps.size(), 1u);
  // A header without "prefs" is valid and declares nothing.
  EXPECT_TRUE(r.walkthrough.prefs.empty());
}

TEST(Walkthrough, ReadsTheDeclaredPreferencesWholeNumbersAsIntegers) {
  gw::WalkthroughRead r = gw::parseWalkthrough(gw::test::jsonOf(R"({
    "name": "tunnel-level-2", "start": {"mode": "tunnel", "level": 2}, "timeLimit": 240,
    "prefs": {"tunnelConstructionModePlayedLevels": 2, "Music": 0.5, "Sound": 1.0},
    "steps": []})"),
                                               "w.json");
  ASSERT_TRUE(r.ok()) << r.errors.front().toString();
  // The value's type counts as well as its size: 2 is written without a decimal point and becomes
  // an integer, while 1.0 stays a float although it is whole.
  const gw::Prefs::Map want = {
      {"tunnelConstructionModePlayedLevels", int32_t{2}}, {"Music", 0.5f}, {"Sound", 1.f}};
  EXPECT_EQ(r.walkthrough.prefs, want);
}

TEST(Walkthrough, HeaderFaultsHaveTheirPointers) {
  // Valid steps shared by the cases that test the header, so that they add no faults of their own.
  const std::string steps = R"("steps": [{"wait": 1}])";
  struct Case {
    std::string text;
    // The complete list expected, in order; an additional fault fails the case as much as a
    // missing one.
    std::vector<std::string> faults;
  };
  // A missing key is reported against the file, as there is nothing to point at; a wrong value
  // gets the pointer to itself. In the last case the pointer writes the slash of "a/b" as ~1, and
  // the empty key leaves "/prefs/" with nothing after it. 2147483648 and -2147483649 lie one
  // beyond the 32-bit range at either end, and -3 is fine and gives no fault. Those faults come in
  // key order, not in the order of the text, because the JSON library keeps object keys sorted.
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
      {R"({"name": "x", "start": {"scene": "Menu"}, "timeLimit": 5, "deviceMemoryMb": 0, )" +
           steps + "}",
       {"w.json:/deviceMemoryMb: expected a whole number of megabytes, more than 0"}},
      {R"({"name": "x", "start": {"scene": "Menu"}, "timeLimit": 5, "deviceMemoryMb": 3072.5, )" +
           steps + "}",
       {"w.json:/deviceMemoryMb: expected a whole number of megabytes, more than 0"}},
      {R"({"name": "x", "start": {"scene": "Menu"}, "timeLimit": 5, "steps": [{"wait": 1, "x": 2}]})",
       {"w.json:/steps/0/x: unknown key \"x\" for a wait step"}},
      {R"({"name": "x", "start": {"scene": "Menu"}, "timeLimit": 5, "prefs": [1], )" + steps + "}",
       {"w.json:/prefs: expected {\"key\": number, ...}"}},
      {R"({"name": "x", "start": {"scene": "Menu"}, "timeLimit": 5,
           "prefs": {"a/b": "2", "big": 2147483648, "low": -2147483649, "": 1, "ok": -3}, )" +
           steps + "}",
       {"w.json:/prefs/: expected a preference key, not an empty one",
        "w.json:/prefs/a~1b: expected a whole number (32 bits) or a finite number",
        "w.json:/prefs/big: expected a whole number (32 bits) or a finite number",
        "w.json:/prefs/low: expected a whole number (32 bits) or a finite number"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(faults(c.text), c.faults) << c.text;
}

class WalkthroughRunTest : public gw::test::TempAssets {
 protected:
  // Takes paths relative to the temporary folder. The list may be empty for runs that are handed
  // their file or walkthrough directly, and the data folder stays unset unless a test fills it in.
  gw::AppOptions options(std::vector<std::string> files) {
    gw::AppOptions o;
    o.command = gw::Command::Walkthrough;
    for (const std::string& f : files)
      o.walkthroughs.emplace_back(root() / f);
    return o;
  }
};

TEST_F(WalkthroughRunTest, OneLinePerWalkthroughAndTheStatusOfAll) {
  // The wait accounts for the whole 1.0 s of the expected line; the call and the waitActive that
  // it satisfies add nothing to it.
  write("walkthroughs/pass.json", R"({"name": "first-panel", "start": {"scene": "First"},
    "timeLimit": 10, "steps": [
      {"wait": 1},
      {"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 0},
      {"waitActive": "/Panel/A", "timeout": 1}]})");
  // The scene is written in lower case and is still found. The step would wait 30 s, so it is the
  // walkthrough's limit of 2 s that ends the run.
  write("walkthroughs/slow.json", R"({"name": "too-slow", "start": {"scene": "first"},
    "timeLimit": 2, "steps": [{"waitActive": "/Panel/A", "timeout": 30}]})");
  // The misspelt action is found on reading, before anything is played, so the expected line shows
  // 0.0 s and no limit.
  write("walkthroughs/broken.json", R"({"name": "broken", "start": {"scene": "First"},
    "timeLimit": 2, "steps": [{"presss": "/Panel"}]})");
  // Reads without faults but fails at its start, so the expected line does know the limit of 2 s.
  write("walkthroughs/nowhere.json", R"({"name": "nowhere", "start": {"scene": "Third"},
    "timeLimit": 2, "steps": []})");

  struct Case {
    const char* file;
    bool passed;
    std::string line;
  };
  // The fault's prefix is the full path of the file, which lies in the temporary folder and has to
  // be put together here.
  const std::string broken = (root() / "walkthroughs/broken.json").string();
  // For the file that does not exist there is no name to read, so its line uses the file name
  // without the extension.
  const std::vector<Case> cases = {
      {"walkthroughs/pass.json", true, "PASS first-panel (1.0 s of 10 s)"},
      {"walkthroughs/slow.json", false,
       "FAIL too-slow (2.0 s of 2 s): script unfinished at step 1 of 1 (/steps/0, waitActive "
       "/Panel/A): "
       "time limit of 2.0 s reached"},
      {"walkthroughs/broken.json", false,
       "FAIL broken (0.0 s): " + broken +
           ":/steps/0: a step needs one action: call, digest, drive, driveTo, expect, "
           "expectPref, frame, holdButton, joystick, log, never, press, release, scrollbar, "
           "slider, wait, waitActive, waitInactive, waitUntil, walk, walkTo (and 1 more)"},
      {"walkthroughs/nowhere.json", false,
       "FAIL nowhere (0.0 s of 2 s): no scene \"Third\" in the build list (2 scenes)"},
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
  // The status is 0 when the walkthroughs passed and 1 when one failed. Both calls write into the
  // same capture: the first prints a single line, and the count of passed and failed follows only
  // the second, which ran two.
  EXPECT_EQ(gw::runWalkthroughs(options({"walkthroughs/pass.json"})), 0);
  EXPECT_EQ(gw::runWalkthroughs(options({"walkthroughs/pass.json", "walkthroughs/slow.json"})), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PASS first-panel (1.0 s of 10 s)\nPASS first-panel (1.0 s of 10 s)\nFAIL too-slow "
            "(2.0 s of 2 s): script "
            "unfinished at step 1 of 1 (/steps/0, waitActive /Panel/A): time limit of 2.0 s "
            "reached\n1 passed, 1 failed\n");
}

TEST_F(WalkthroughRunTest, EachRunStartsFromAFreshStoreHoldingOnlyWhatItDeclares) {
  // "writer" stores seen = 7; "reader" expects its own start value of seen, or none.
  write("walkthroughs/writer.json", R"({"name": "writer", "start": {"scene": "First"},
    "timeLimit": 5, "steps": [{"call": "AppTestSwitch.Store", "on": "/Panel", "arg": 7},
                              {"expectPref": "seen", "int": 7}]})");
  // Stores nothing itself and is meant to fail: if it passed, the 7 left by "writer" would have
  // reached it.
  write("walkthroughs/fresh.json", R"({"name": "fresh", "start": {"scene": "First"},
    "timeLimit": 5, "steps": [{"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 0},
                              {"expectPref": "seen", "int": 7}]})");
  // Expects its own 2, which tells a declared value both from the 7 of "writer" and from none at
  // all.
  write("walkthroughs/declared.json", R"({"name": "declared", "start": {"scene": "First"},
    "timeLimit": 5, "prefs": {"seen": 2}, "steps": [{"expectPref": "seen", "int": 2}]})");
  struct Case {
    // Whether the runs get a data folder from the options or the runner has to do without one; the
    // results must agree.
    bool givenDataDir;
    std::vector<std::string> files;
    std::string lines;
  };
  // The second list ends with "writer" again, so that one name runs twice while the data folder is
  // kept.
  const std::vector<Case> cases = {
      {false,
       {"writer", "fresh", "declared"},
       "PASS writer (0.0 s of 5 s)\nFAIL fresh (0.0 s of 5 s): script failed at step 2 of 2 "
       "(/steps/1, "
       "expectPref \"seen\" = 7): expected the stored \"seen\" to be 7, it is not set\n"
       "PASS declared (0.0 s of 5 s)\n2 passed, 1 failed\n"},
      {true,
       {"writer", "fresh", "declared", "writer"},
       "PASS writer (0.0 s of 5 s)\nFAIL fresh (0.0 s of 5 s): script failed at step 2 of 2 "
       "(/steps/1, "
       "expectPref \"seen\" = 7): expected the stored \"seen\" to be 7, it is not set\n"
       "PASS declared (0.0 s of 5 s)\nPASS writer (0.0 s of 5 s)\n3 passed, 1 failed\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> files;
    for (const std::string& f : c.files)
      files.push_back("walkthroughs/" + f + ".json");
    gw::AppOptions o = options(files);
    if (c.givenDataDir) o.dataDir = dataDir();
    ::testing::internal::CaptureStdout();
    // 1 in both cases, because "fresh" fails in both.
    EXPECT_EQ(gw::runWalkthroughs(o), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.lines) << c.givenDataDir;
  }
  // A given data folder keeps each run's store, one folder per walkthrough.
  EXPECT_EQ(gw::Prefs(dataDir() / "writer").getInt("seen"), 7);
  EXPECT_EQ(gw::Prefs(dataDir() / "declared").getInt("seen"), 2);
  // Asks for the key and not for its value, since the point is that nothing was stored.
  EXPECT_FALSE(gw::Prefs(dataDir() / "fresh").hasKey("seen"));
}

TEST_F(WalkthroughRunTest, AWalkthroughEditedBetweenRunsIsReadAfresh) {
  // The five texts are equally long, as "x" with its quotes takes three characters like 0.1 and
  // 9.0. The path and the size of the file therefore stay the same through each edit, and neither
  // can tell that it changed. The first two texts are identical, to cover a file written again
  // without a change.
  const char* texts[] = {
      R"({"name": "aaaa", "start": {"scene": "First"}, "timeLimit": 5, "steps": [{"wait": 0.1}]})",
      R"({"name": "aaaa", "start": {"scene": "First"}, "timeLimit": 5, "steps": [{"wait": 0.1}]})",
      R"({"name": "bbbb", "start": {"scene": "First"}, "timeLimit": 5, "steps": [{"wait": 0.1}]})",
      R"({"name": "bbbb", "start": {"scene": "First"}, "timeLimit": 5, "steps": [{"wait": 9.0}]})",
      R"({"name": "bbbb", "start": {"scene": "First"}, "timeLimit": 5, "steps": [{"wait": "x"}]})",
  };
  // Lines up with the texts by index. The wait of 9.0 s outlasts the limit of 5 s; the empty entry
  // marks the text that cannot be read as a walkthrough.
  const char* lines[] = {
      "PASS aaaa (0.1 s of 5 s)",
      "PASS aaaa (0.1 s of 5 s)",
      "PASS bbbb (0.1 s of 5 s)",
      "FAIL bbbb (5.0 s of 5 s): script unfinished at step 1 of 1 (/steps/0, wait 9.0 s): time "
      "limit of 5.0 s reached",
      "",
  };
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i]);
    write("walkthroughs/edited.json", texts[i]);
    gw::WalkthroughOutcome out =
        gw::runWalkthrough(root() / "walkthroughs/edited.json", options({}));
    if (*lines[i]) {
      EXPECT_EQ(out.line(), lines[i]);
    } else {
      EXPECT_FALSE(out.passed);
      // Looks for the pointer to the faulty step and leaves the rest of the wording open.
      EXPECT_NE(out.reason.find("/steps/0"), std::string::npos) << out.reason;
    }
  }
}

TEST_F(WalkthroughRunTest, OnlyThePlayersOwnStoreIsSyncedToTheDisk) {
  write("walkthroughs/w.json", R"({"name": "w", "start": {"scene": "First"}, "timeLimit": 1,
    "steps": [{"wait": 0.1}]})");
  gw::WalkthroughRead r = gw::readWalkthroughFile(root() / "walkthroughs" / "w.json");
  ASSERT_TRUE(r.ok());
  // Empty until the callback below runs, so the comparison after the run also proves that it was
  // called.
  std::optional<gw::Prefs::Durability> walkthrough;
  // The callback receives the runtime of the run, which is the way to look at its store while it
  // is in use. It also advances the frame itself.
  gw::runWalkthroughOn(std::move(r.walkthrough), options({}), dataDir(), [&](gw::Runtime& rt) {
    walkthrough = rt.prefs().durability();
    rt.frame();
  });
  EXPECT_EQ(walkthrough, gw::Prefs::Durability::kScratch);

  gw::AppOptions play;
  play.dataDir = dataDir() / "player";
  gw::RuntimeOptions ro = gw::runtimeOptionsFor(play);
  // The runtime is a temporary and is gone at the end of this statement, so it no longer holds the
  // store when prepareStore is called further down.
  EXPECT_EQ(gw::Runtime(ro).prefs().durability(), gw::Prefs::Durability::kDurable);
  // An autoplayed walkthrough plays on a store of its own, emptied at each start.
  gw::StartScript autoplay;
  autoplay.start = gw::StartPoint{"Menu", "", std::nullopt};
  autoplay.storeName = "w";
  // A false result means success here. The same options opened a durable store above, so the
  // scratch store seen next is the work of this call.
  ASSERT_FALSE(gw::prepareStore(ro, autoplay));
  EXPECT_EQ(gw::Runtime(ro).prefs().durability(), gw::Prefs::Durability::kScratch);
}

TEST_F(WalkthroughRunTest, ALaterRunOnTheSameStoreSeesWhatAnEarlierOneStored) {
  write("walkthroughs/writer.json", R"({"name": "writer", "start": {"scene": "First"},
    "timeLimit": 5, "steps": [{"call": "AppTestSwitch.Store", "on": "/Panel", "arg": 7}]})");
  // Declares "other" but not "seen". Both must be there: the declared values are added to what the
  // store holds and do not replace it.
  write("walkthroughs/reader.json", R"({"name": "reader", "start": {"scene": "First"},
    "timeLimit": 5, "prefs": {"other": 1},
    "steps": [{"expectPref": "seen", "int": 7}, {"expectPref": "other", "int": 1}]})");
  // Both runs get the same data folder, and runWalkthroughOn plays on the store it finds there.
  // That is the difference from runWalkthroughs, which starts each run afresh.
  auto run = [&](const char* name) {
    gw::WalkthroughRead r = gw::readWalkthroughFile(root() / "walkthroughs" / name);
    // An ASSERT would not compile here: it returns without a value, and this lambda returns an
    // outcome.
    EXPECT_TRUE(r.ok());
    return gw::runWalkthroughOn(std::move(r.walkthrough), options({}), dataDir());
  };
  // Has to come first, as the 7 that "reader" expects is stored by this run.
  EXPECT_TRUE(run("writer.json").passed);
  gw::WalkthroughOutcome later = run("reader.json");
  EXPECT_TRUE(later.passed) << later.line();
}

}  // namespace
