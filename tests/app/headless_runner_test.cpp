/*
 * Tests the headless runner on two levels. The RunnerTest cases build a small scene in code, pass
 * the fixture's runtime to gw::runFrames and read the RunReport it returns. The HeadlessRunTest
 * cases start from a command line instead: options() parses it, run() calls gw::runHeadless and
 * captures what is printed, and the test compares exit status and summary line. The mode-level
 * hook in gw::StartHooks and the entries of gw::Log are shared by the whole process, so the
 * fixture saves and restores the hook, and a test that expects a message to be absent clears the
 * log first.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/state_digest.h"
#include "app_test_assets.h"
#include "app_test_components.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene_error.h"
#include "platform/sequence.h"
#include "platform/start_hooks.h"
#include "support/runtime_fixture.h"

namespace {

// A fault in scene data met once, as the game's first frame starts.
class AppTestFaulty : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<AppTestFaulty>&) {}
  // The run counts a gw::SceneError and goes on: the test that uses this class still gets its full
  // 60 frames.
  void start() override { throw gw::SceneError("AppTestFaulty.target on /Faulty: not set"); }
};
GW_REGISTER(AppTestFaulty)

// Asks the game to quit after half a second.
class AppTestQuitter : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<AppTestQuitter>&) {}
  // The wait sits in a coroutine because start() itself has to return for frames to go on; the
  // sequence is resumed once its time has passed.
  void start() override { startSequence(quitLater()); }

 private:
  gw::Task quitLater() {
    // The wait can only end on a frame, so the quit may come up to a frame away from 0.5 s;
    // AQuitRequestEndsTheRun allows for that.
    co_await gw::wait(0.5);
    gw::Runtime::current().requestQuit();
  }
};
GW_REGISTER(AppTestQuitter)

class RunnerTest : public gw::test::RuntimeTest {};

TEST_F(RunnerTest, ASceneErrorEndsInStatusOneWithTheCountInTheSummary) {
  start([](gw::Scene& s) { s.createObject("Faulty").addComponent<AppTestFaulty>(); });
  // One second of game time at 1/60 s a frame gives the 60 frames of the summary. The null pointer
  // stands where a script would go, hence "no script".
  gw::RunReport r = gw::runFrames(rt(), nullptr, gw::RunUntil{1.0, true});
  EXPECT_EQ(r.summary(), "summary: 60 frames, 1.0 s game time, 1 scene error, no script");
  EXPECT_EQ(r.exitStatus(), 1);
}

TEST_F(RunnerTest, ACleanRunEndsInStatusZero) {
  start([](gw::Scene& s) { s.createObject("Quiet"); });
  gw::RunReport r = gw::runFrames(rt(), nullptr, gw::RunUntil{0.5, true});
  EXPECT_EQ(r.summary(), "summary: 30 frames, 0.5 s game time, 0 scene errors, no script");
  EXPECT_EQ(r.exitStatus(), 0);
}

TEST_F(RunnerTest, AQuitRequestEndsTheRun) {
  start([](gw::Scene& s) { s.createObject("Q").addComponent<AppTestQuitter>(); });
  // The limit of 10 s lies far beyond the quit at half a second, so a run that ignored the request
  // would show in gameSeconds.
  gw::RunReport r = gw::runFrames(rt(), nullptr, gw::RunUntil{10.0, true});
  EXPECT_TRUE(r.quit);
  // One frame of slack for the frame on which the wait ends, and 1e-9 for the rounding that adding
  // up frame times brings.
  EXPECT_NEAR(r.gameSeconds, 0.5, 1.0 / 60 + 1e-9);
  // Being asked to quit is a normal end, not a failure.
  EXPECT_EQ(r.exitStatus(), 0);
  EXPECT_NE(r.summary().find(", quit requested"), std::string::npos);
}

// Moves its object a little every frame, so the state differs from frame to frame.
class AppTestDrifter : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<AppTestDrifter>&) {}
  // Over the 30 frames of one run below this adds up to about 3 units along x.
  void update() override { transform().translate({0.1f, 0, 0}); }
};
GW_REGISTER(AppTestDrifter)

TEST_F(RunnerTest, TheStateDigestIsTakenAfterTheLastFrameOnlyWhenAskedFor) {
  start([](gw::Scene& s) { s.createObject("Drifting").addComponent<AppTestDrifter>(); });
  // Taken before any frame has run, to prove at the end that the digest follows the drifting
  // object.
  const uint64_t atStart = gw::stateDigest(rt());
  gw::RunReport unasked = gw::runFrames(rt(), nullptr, gw::RunUntil{0.5, true});
  // The digest is an optional value and stays empty unless RunUntil::digest is set.
  EXPECT_FALSE(unasked.digest);
  gw::RunUntil until{0.5, true};
  until.digest = true;
  // Continues on the same runtime, so the object drifts on from where the first run left it.
  gw::RunReport asked = gw::runFrames(rt(), nullptr, until);
  ASSERT_TRUE(asked.digest);
  // No frame runs between the end of the run and this call, so the two digests agree only if the
  // report's was taken after the last update; one frame earlier the object stood elsewhere.
  EXPECT_EQ(*asked.digest, gw::stateDigest(rt()));
  EXPECT_NE(*asked.digest, atStart);
}

// summary() and exitStatus() work from the report's fields alone, so the reports are filled by
// hand and no runtime is needed.
TEST(RunReport, SummaryLines) {
  struct Case {
    gw::RunReport report;
    const char* summary;
    int status;
  };
  gw::RunReport passed;
  passed.frames = 1234;
  // Printed with one decimal: 20.566 becomes 20.6.
  passed.gameSeconds = 20.566;
  passed.scripted = passed.scriptPassed = true;
  passed.scriptSteps = 12;
  // A copy of the passed report, so that the script's outcome alone turns the status from 0 to 1.
  gw::RunReport failed = passed;
  failed.scriptPassed = false;
  // Begins with "failed at" because the summary puts it straight after the word "script". The step
  // is counted from 1 in the sentence and from 0 in the pointer: step 3 is /steps/2.
  failed.scriptError = "failed at step 3 of 12 (/steps/2, press /P): button /P is hidden";
  gw::RunReport fatal;
  // The other fields keep their defaults, which shows that a fatal error gives status 1 even with
  // no scene error counted.
  fatal.fatalError = "a scene could not be loaded (see the errors above)";
  const std::vector<Case> cases = {
      {passed, "summary: 1234 frames, 20.6 s game time, 0 scene errors, script passed (12 steps)",
       0},
      {failed,
       "summary: 1234 frames, 20.6 s game time, 0 scene errors, script failed at step 3 of 12 "
       "(/steps/2, press /P): button /P is hidden",
       1},
      {fatal,
       "summary: 0 frames, 0.0 s game time, 0 scene errors, no script, fatal error: a scene could "
       "not be loaded (see the errors above)",
       1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.report.summary(), c.summary);
    EXPECT_EQ(c.report.exitStatus(), c.status) << c.summary;
  }
}

// The runner without the game's own level start, which these scenes do not have; each test sets
// the hook it needs.
class HeadlessRunTest : public gw::test::TempAssets {
 protected:
  // The hook is read before it is cleared, as TearDown needs the old value. With no hook set, a
  // --mode start is refused, which StartsThatCannotBeMade relies on.
  void SetUp() override {
    gw::test::TempAssets::SetUp();
    gameHook_ = gw::StartHooks::modeLevel();
    gw::StartHooks::setModeLevel(nullptr);
  }
  // Without this a hook set by a test would outlive it, and some of those hooks hold references to
  // the test's local variables.
  void TearDown() override {
    gw::StartHooks::setModeLevel(gameHook_);
    gw::test::TempAssets::TearDown();
  }
  // Puts the program name and --headless in front, so tests list only what is special to them. A
  // command line that does not parse fails the test here, with the parser's message, though the
  // test goes on.
  gw::AppOptions options(std::vector<const char*> args) {
    args.insert(args.begin(), {"groundworks", "--headless"});
    gw::ParsedArgs p = gw::parseArgs(static_cast<int>(args.size()), args.data());
    EXPECT_TRUE(p.ok()) << p.error;
    // Set after the parse, so progress is written to the test's own folder; a test that wants
    // another folder changes the returned options.
    p.options.dataDir = dataDir();
    return p.options;
  }
  // The exit status; the summary line in `summary`. The digest line that follows the summary of
  // a run is checked for its form and left out.
  int run(const gw::AppOptions& o, std::string& summary) {
    ::testing::internal::CaptureStdout();
    // Must run between starting the capture and GetCapturedStdout, which also ends it; a test can
    // therefore call run() several times without mixing the outputs.
    int status = gw::runHeadless(o);
    summary = ::testing::internal::GetCapturedStdout();
    // Sixteen hex digits are the 64 bits of a state digest. The pattern is tied to the end of the
    // output, and is static so that it is compiled once.
    static const std::regex digestLine("digest: [0-9a-f]{16}\n$");
    std::smatch m;
    // Without a match nothing is removed, so a digest line of another form stays in the text and
    // fails the caller's exact comparison.
    if (std::regex_search(summary, m, digestLine)) summary.erase(m.position(0));
    return status;
  }

 private:
  gw::StartHooks::Hook gameHook_;
};

TEST_F(HeadlessRunTest, RunsAScriptOrAWalkthroughsStepsFromTheFirstScene) {
  const std::string steps = R"("steps": [
    {"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 0},
    {"expect": "/Panel/A", "active": true}])";
  // The second document is a walkthrough whose start names Second. Given through --script only its
  // steps count, and they run from First like those of the bare list.
  for (std::string doc :
       {"{" + steps + "}",
        R"({"name": "w", "start": {"scene": "Second"}, "timeLimit": 1, )" + steps + "}"}) {
    std::string script = write("s.json", doc).string();
    std::string summary;
    EXPECT_EQ(run(options({"--script", script.c_str()}), summary), 0) << doc;
    // Both steps are done within one frame, and its 1/60 s is printed as 0.0 s.
    EXPECT_EQ(summary,
              "summary: 1 frame, 0.0 s game time, 0 scene errors, script passed (2 steps)\n");
    EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "scene loaded: First"));
  }
}

TEST_F(HeadlessRunTest, WithoutAScriptRunsForMaxSeconds) {
  std::string summary;
  // The scene is found although "second" is written in lower case; the build list has "Second".
  EXPECT_EQ(run(options({"--scene", "second", "--max-seconds", "0.5"}), summary), 0);
  EXPECT_EQ(summary, "summary: 30 frames, 0.5 s game time, 0 scene errors, no script\n");
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "scene loaded: Second"));
}

// Status 2 means that the command line asks for something the game does not have, a scene or a
// level start; status 1 means that a scene or script file cannot be used.
TEST_F(HeadlessRunTest, StartsThatCannotBeMade) {
  // Replaces the second scene by JSON that breaks off, so it is still in the build list but cannot
  // be loaded.
  write("scenes/second.json", "{\"objects\": [");
  // One misspelt key counts as two errors: the key is unknown, and the step is left without an
  // action.
  std::string bad = write("bad.json", R"({"steps": [{"wiat": 1}]})").string();
  // Kept in a named string, like the path above, because the cases hold pointers into both.
  std::string folder = root().string();
  struct Case {
    std::vector<const char*> args;
    int status;
    const char* summary;
  };
  // A scene can be given by its number, counted from 0: "1" is Second, while "7" is past the end
  // of a list of two and is reported like an unknown name.
  const std::vector<Case> cases = {
      {{"--scene", "Third"},
       2,
       "summary: not started, no scene \"Third\" in the build list (2 scenes)\n"},
      {{"--scene", "7"}, 2, "summary: not started, no scene \"7\" in the build list (2 scenes)\n"},
      {{"--scene", "1"},
       1,
       "summary: not started, the start scene \"Second\" could not be loaded\n"},
      {{"--mode", "road", "--level", "1"},
       2,
       "summary: not started, --mode is not available yet: the game registers no level start\n"},
      {{"--script", bad.c_str()}, 1, "summary: not started, the script has 2 errors\n"},
      {{"--script", "/no/such/script.json"}, 1, "summary: not started, the script has 1 error\n"},
      {{"--script", folder.c_str()}, 1, "summary: not started, the script has 1 error\n"},
  };
  for (const Case& c : cases) {
    std::string summary;
    EXPECT_EQ(run(options(c.args), summary), c.status) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(summary, c.summary);
  }
}

TEST_F(HeadlessRunTest, ModeStartGoesThroughTheRegisteredHook) {
  gw::LevelStart asked;
  // The hook has to load the level's scene itself; an empty string tells the runner that the start
  // succeeded, any other text is the reason for a refusal.
  gw::StartHooks::setModeLevel([&](gw::Runtime& rt, const gw::LevelStart& l) {
    asked = l;
    rt.scenes().loadNow(1);
    return std::string();
  });
  std::string summary;
  int status = run(options({"--mode", "snow", "--level", "4", "--max-seconds", "0.1"}), summary);
  EXPECT_EQ(status, 0) << summary;
  EXPECT_EQ(asked.mode, "snow");
  EXPECT_EQ(asked.level, 4);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "scene loaded: Second"));
}

// A level that the scenes cannot give is a fault of the scene files (1); a level the scene does
// not have is a fault of the command line (2).
TEST_F(HeadlessRunTest, ALevelStartRefusedByItsSceneIsAFaultOfTheScene) {
  // Makes loading scene 1 fail while scene 0 still loads; the cases below differ in just this.
  write("scenes/second.json", "{\"objects\": [");
  struct Case {
    int scene;
    const char* refusal;
    int status;
  };
  // The hook refuses in both cases, so the refusal alone does not decide the status. With scene 1
  // the load fails and the status is 1; with scene 0 the load works, the level is what is wrong,
  // and the status is 2.
  const std::vector<Case> cases = {
      {1, "the level scene could not be loaded", 1},
      {0, "road has no level 9 (levels 0 to 2)", 2},
  };
  for (const Case& c : cases) {
    // Captures the case by reference, which holds because the hook is called within this turn of
    // the loop and replaced in the next.
    gw::StartHooks::setModeLevel([&](gw::Runtime& rt, const gw::LevelStart&) {
      rt.scenes().loadNow(c.scene);
      return std::string(c.refusal);
    });
    std::string summary;
    EXPECT_EQ(run(options({"--mode", "road", "--level", "9"}), summary), c.status) << c.refusal;
    EXPECT_EQ(summary, std::string("summary: not started, ") + c.refusal + "\n");
  }
}

TEST_F(HeadlessRunTest, ADataFolderThatCannotHoldProgressIsNamedAtStartAndTheRunGoesOn) {
  std::string file = write("data-file", "not a folder").string();
  struct Case {
    std::string dataDir;
    std::string warning;
  };
  // The data folder is first a plain file, then a path below that file, then a usable folder,
  // where the empty text means that no warning may appear.
  const std::vector<Case> cases = {
      {file, "progress will not be saved: '" + file + "' is a file, not a folder (it would go to " +
                 file + "/prefs.json)"},
      {file + "/sub", "progress will not be saved: cannot create '" + file + "/sub': '" + file +
                          "' is a file, not a folder (it would go to " + file + "/sub/prefs.json)"},
      {dataDir().string(), ""},
  };
  for (const Case& c : cases) {
    // Otherwise the warnings of the first two cases would still be found in the third, which
    // expects none.
    gw::Log::clear();
    gw::AppOptions o = options({"--scene", "Second", "--max-seconds", "0.1"});
    o.dataDir = c.dataDir;
    std::string summary;
    EXPECT_EQ(run(o, summary), 0) << summary;
    EXPECT_EQ(gw::Log::contains(gw::LogLevel::Warning, "progress will not be saved"),
              !c.warning.empty());
    if (!c.warning.empty()) {
      EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Warning, c.warning));
    }
  }
}

TEST_F(HeadlessRunTest, AutoplayPlaysTheChosenLevelsWalkthrough) {
  gw::StartHooks::setModeLevel([](gw::Runtime& rt, const gw::LevelStart&) {
    rt.scenes().loadNow(0);
    return std::string();
  });
  // The file name is made of the mode and the level, so --mode tunnel --level 2 finds this one.
  write("walkthroughs/tunnel-level-2.json", R"({"name": "tunnel-level-2",
    "start": {"mode": "tunnel", "level": 2}, "timeLimit": 5, "steps": [
      {"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 0},
      {"waitActive": "/Panel/A", "timeout": 1}]})");
  std::string played, missing;
  int playedStatus = run(options({"--mode", "tunnel", "--level", "2", "--autoplay"}), played);
  // The hook accepts level 3 as it does level 2, so the refusal comes from the walkthrough file
  // that does not exist.
  int missingStatus = run(options({"--mode", "tunnel", "--level", "3", "--autoplay"}), missing);
  EXPECT_EQ(playedStatus, 0);
  EXPECT_EQ(played, "summary: 1 frame, 0.0 s game time, 0 scene errors, script passed (2 steps)\n");
  EXPECT_EQ(missingStatus, 1);
  EXPECT_EQ(missing, "summary: not started, the script has 1 error\n");
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Error, "tunnel-level-3.json: cannot read the file"));
}

// A level's walkthrough may begin before the level (in the menu) on the progress that opens it:
// autoplay plays it from there, on a store of its own holding that progress, and leaves the
// player's store as it was.
TEST_F(HeadlessRunTest, AutoplayBeginsWhereTheWalkthroughDoesOnAStoreOfItsOwn) {
  // Loads Second, whereas the walkthrough below starts in First, so the two ways to begin can be
  // told apart.
  gw::StartHooks::setModeLevel([](gw::Runtime& rt, const gw::LevelStart&) {
    rt.scenes().loadNow(1);
    return std::string();
  });
  write("walkthroughs/road-level-4.json", R"({"name": "road-level-4",
    "start": {"scene": "First"}, "timeLimit": 5,
    "prefs": {"roadConstructionModePlayedLevels": 4},
    "steps": [
      {"expectPref": "roadConstructionModePlayedLevels", "int": 4},
      {"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 0},
      {"waitActive": "/Panel/A", "timeout": 1}]})");
  // Differs from the walkthrough's 4 on purpose: if autoplay read the player's store, the
  // expectPref step would find 9 and fail.
  gw::Prefs(dataDir()).setInt("roadConstructionModePlayedLevels", 9);
  std::string summary;
  EXPECT_EQ(run(options({"--mode", "road", "--level", "4", "--autoplay"}), summary), 0);
  EXPECT_EQ(summary,
            "summary: 1 frame, 0.0 s game time, 0 scene errors, script passed (3 steps)\n");
  // A new Prefs object reads the value back from the folder: 9 is untouched, while the 4 lies in a
  // folder of its own named after the walkthrough.
  EXPECT_EQ(gw::Prefs(dataDir()).getInt("roadConstructionModePlayedLevels"), 9);
  EXPECT_EQ(
      gw::Prefs(dataDir() / "autoplay" / "road-level-4").getInt("roadConstructionModePlayedLevels"),
      4);
}

}  // namespace
