// A played session, recorded where the input reaches the game, replays headless to the same
// state; the same script run twice gives the same digest at every step; and the digest tells
// apart states that differ in one value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_runner.h"
#include "app/input_recorder.h"
#include "app/json_file.h"
#include "app/options.h"
#include "app/script_player.h"
#include "app/startup.h"
#include "app/state_digest.h"
#include "app/walkthrough.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/vehicles/player_input.h"
#include "support/controls_panel_fixture.h"
#include "support/runtime_fixture.h"

namespace gw::test {
namespace {

// The menu scene from a fresh store, as `--scene Menu` starts it: the walkthrough of road level 1
// plays from there.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::clear();
    Log::setEcho(std::getenv("ECHO") != nullptr);
    root_ = std::filesystem::temp_directory_path() /
            ("gw-replay-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    runtime_.reset();
    std::filesystem::remove_all(root_);
  }

  AppOptions fromMenu(const std::string& run, const std::filesystem::path& script = {}) {
    AppOptions o;
    o.headless = true;
    o.scene = "Menu";
    o.script = script;
    o.dataDir = root_ / run;
    return o;
  }

  // Starts the run as the command line would; the script, when the options name one, comes back.
  std::optional<script::Script> start(const AppOptions& o) {
    runtime_.reset();
    RuntimeOptions ro = runtimeOptionsFor(o);
    StartScript s = loadStartScript(o, ro.assetsDir);
    EXPECT_TRUE(s.errors.empty()) << s.errors.front().toString();
    EXPECT_FALSE(prepareStore(ro, s));
    runtime_ = std::make_unique<Runtime>(ro);
    EXPECT_FALSE(startRun(*runtime_, o, s));
    return s.script;
  }

  // The steps the shipped walkthrough of road level 1 plays.
  static script::Script walkthroughSteps() {
    std::vector<LoadError> errors;
    const std::filesystem::path file = walkthroughFileFor(defaultAssetsDir(), "road", 0);
    std::optional<nlohmann::json> doc = readJsonFile(file, errors);
    EXPECT_TRUE(doc) << file;
    WalkthroughRead w = parseWalkthrough(doc.value_or(nlohmann::json::object()), file.string());
    EXPECT_TRUE(w.ok());
    return w.walkthrough.script;
  }

  Runtime& rt() { return *runtime_; }
  void end() { runtime_.reset(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<Runtime> runtime_;
};

TEST_F(ReplayTest, ARecordedSessionReplaysHeadlessToTheSameState) {
  // The session: the walkthrough plays (presses, driving from its steering bot) for 90 s, ticked
  // before each frame as the client ticks input; the recorder listens as it does in the client.
  const std::filesystem::path file = root() / "session.json";
  uint64_t played = 0;
  {
    start(fromMenu("played"));
    ScriptPlayer player(walkthroughSteps());
    InputRecorder recorder(rt());
    for (int f = 0; f < 90 * 60; ++f) {
      if (player.running()) player.tick(rt());
      rt().frame();
    }
    ASSERT_FALSE(player.failed()) << player.error();
    played = stateDigest(rt());
    std::string error;
    ASSERT_TRUE(recorder.write(file, error)) << error;
    const std::string text = recorder.script().dump();
    for (const char* kind : {"\"press\"", "\"drive\"", "\"frame\""})
      EXPECT_NE(text.find(kind), std::string::npos) << kind << " missing from " << text;
  }

  std::optional<script::Script> replay = start(fromMenu("replayed", file));
  ASSERT_TRUE(replay);
  ScriptPlayer replayer(std::move(*replay));
  RunUntil until;
  until.digest = true;
  RunReport r = runFrames(rt(), &replayer, until);
  EXPECT_TRUE(r.scriptPassed) << r.scriptError;
  EXPECT_EQ(r.frames, 90u * 60u);
  ASSERT_TRUE(r.digest);
  EXPECT_EQ(digestText(*r.digest), digestText(played));

  // The command line prints the same.
  end();
  ::testing::internal::CaptureStdout();
  const int status = runHeadless(fromMenu("on-the-command-line", file));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("\ndigest: " + digestText(played) + "\n"), std::string::npos) << out;
}

TEST_F(ReplayTest, TheSameScriptTwiceGivesTheSameDigestAtEveryStep) {
  // The walkthrough with a digest step after each of its steps.
  nlohmann::json steps = nlohmann::json::array();
  std::vector<LoadError> errors;
  const std::filesystem::path walk = walkthroughFileFor(defaultAssetsDir(), "road", 0);
  const nlohmann::json doc = readJsonFile(walk, errors).value();
  for (const nlohmann::json& step : doc.at("steps")) {
    steps.push_back(step);
    steps.push_back({{"digest", true}});
  }
  const std::filesystem::path file = root() / "digests.json";
  std::ofstream(file) << nlohmann::json{{"steps", steps}}.dump();

  std::vector<std::vector<std::pair<std::size_t, uint64_t>>> runs;
  for (const char* run : {"first", "second"}) {
    std::optional<script::Script> s = start(fromMenu(run, file));
    ASSERT_TRUE(s);
    ScriptPlayer player(std::move(*s));
    runFrames(rt(), &player, RunUntil{90.0, true});
    ASSERT_FALSE(player.failed()) << player.error();
    runs.push_back(player.digests());
  }
  ASSERT_GT(runs[0].size(), 10u);
  EXPECT_EQ(runs[0], runs[1]);
  // The digests follow the game: they are not one value throughout.
  EXPECT_NE(runs[0].front().second, runs[0].back().second);
}

class RecorderTest : public RuntimeTest {};

TEST_F(RecorderTest, AfterASceneSwitchTheSameInputIsRecordedAgain) {
  start([](Scene& s) {
    GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<Canvas>();
    s.createObject("Volume", &canvas).addComponent<Slider>();
    addControlsPanel(s, "Drive", PlayerControls::Driving);
  });
  InputRecorder recorder(rt());
  auto play = [&] {
    ASSERT_TRUE(UiInput::setSliderValue(*scene().find("/Canvas/Volume"), 0.5f));
    rt().service<PlayerInput>().drive(DriveInput{1, 0, 0, false});
    rt().service<PlayerInput>().drive(DriveInput{1, 0, 0, false});  // a repeat: left out
    rt().frame();
  };
  play();
  ASSERT_TRUE(rt().scenes().loadNow(0));
  play();
  int sliders = 0, drives = 0;
  const nlohmann::json script = recorder.script();
  for (const nlohmann::json& step : script.at("steps")) {
    sliders += step.contains("slider");
    drives += step.contains("drive");
  }
  EXPECT_EQ(sliders, 2);
  EXPECT_EQ(drives, 2);
}

// A deadline read from the wall clock beside a value of the game.
class AppTestDeadline : public Component {
 public:
  static void describe(ClassBuilder<AppTestDeadline>& c) {
    c.field("deadline", &AppTestDeadline::deadline, kWallClock);
    c.field("laps", &AppTestDeadline::laps, kCodeOwned);
  }
  float deadline = 0;
  int32_t laps = 0;
};
GW_REGISTER(AppTestDeadline)

class DigestTest : public RuntimeTest {};

TEST_F(DigestTest, LeavesOutWhatFollowsTheWallClock) {
  AppTestDeadline* d = nullptr;
  start([&](Scene& s) { d = &s.createObject("Cap").addComponent<AppTestDeadline>(); });
  const uint64_t before = stateDigest(rt());
  d->deadline = 1.2237f;
  EXPECT_EQ(stateDigest(rt()), before);
  d->laps = 1;
  EXPECT_NE(stateDigest(rt()), before);
}

TEST_F(DigestTest, ChangesWithOneValue) {
  struct Case {
    const char* what;
    std::function<void(Scene&, Runtime&)> change;
  };
  const std::vector<Case> cases = {
      {"a position by one step of a float",
       [](Scene& s, Runtime&) {
         Transform& t = s.find("/Crate")->transform();
         Vec3 p = t.localPosition();
         p.x = std::nextafter(p.x, 10.f);
         t.setLocalPosition(p);
       }},
      {"a reflected field",
       [](Scene& s, Runtime&) { s.find("/Label")->getComponent<Text>()->setText("Go!"); }},
      {"an active flag", [](Scene& s, Runtime&) { s.find("/Crate")->setActive(false); }},
      {"a component's enabled flag",
       [](Scene& s, Runtime&) { s.find("/Label")->getComponent<Text>()->setEnabled(false); }},
      {"a stored preference", [](Scene&, Runtime& rt) { rt.prefs().setInt("roadLevels", 2); }},
  };
  // Each case changes one value of the state the one before left.
  start([](Scene& s) {
    s.createObject("Crate").transform().setLocalPosition({1.5f, 0, 2});
    s.createObject("Label").addComponent<Text>().setText("Go");
  });
  rt().prefs().setInt("roadLevels", 1);
  for (const Case& c : cases) {
    const uint64_t before = stateDigest(rt());
    EXPECT_EQ(stateDigest(rt()), before) << c.what;
    c.change(scene(), rt());
    EXPECT_NE(stateDigest(rt()), before) << c.what;
  }
}

}  // namespace
}  // namespace gw::test
