/*
 * Lets a seeded random player, the monkey, loose on small scenes and on a shipped level, and
 * checks what it touches, what it reports and when it counts as a failure. Most tests build a
 * scene, run frames through the soak loop and then compare the collected record with tallies kept
 * by a component in the scene. Those tallies are static, so they outlive scene loads and must be
 * cleared before each test. The remaining tests need no played scene: they check the memory rule,
 * the command-line options and the way level names are taken from walkthrough files.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/soak.h"
#include "app/startup.h"
#include "app_test_assets.h"
#include "app_test_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_error.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/vehicles/character_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/controls_panel_fixture.h"
#include "support/runtime_fixture.h"

namespace {

// Records what the monkey reached: presses by button index, slider values, and a load of the
// other scene of a two-scene build list.
class SoakTestTally : public gw::Component {
 public:
  // Bindings name their operation as text, so each one used below has to be registered here under
  // exactly that name.
  static void describe(gw::ClassBuilder<SoakTestTally>& c) {
    c.op("Count", &SoakTestTally::Count);
    c.op("Value", &SoakTestTally::Value);
    c.op("LoadOther", &SoakTestTally::LoadOther);
  }
  // at() throws on an index beyond the array, so a button bound to a wrong number raises an error
  // and does not write past the end.
  void Count(int32_t index) { ++presses.at(static_cast<std::size_t>(index)); }
  void Value(float v) { values.push_back(v); }
  void LoadOther() {
    gw::Runtime& rt = gw::Runtime::current();
    // Swaps build index 0 for 1 and back, which holds only for a build list of exactly two scenes.
    rt.scenes().loadScene(1 - rt.scenes().activeBuildIndex());
  }

  // Static because a scene load replaces the component, while the totals must cover the whole run.
  // One slot is needed for each value of the Pressed enum.
  static inline std::array<int, 5> presses{};
  static inline std::vector<float> values;
};
GW_REGISTER(SoakTestTally)

gw::Binding call(gw::GameObject& target, const char* op, std::optional<int32_t> arg = {}) {
  gw::Binding b;
  b.target = &target;
  b.className = "SoakTestTally";
  b.operation = op;
  // Without an argument the binding stays open. That is used for LoadOther, which takes none, and
  // for Value, which is to record what the slider reports and not a fixed number.
  if (arg) {
    b.hasArg = true;
    b.arg.i = *arg;
  }
  return b;
}

// A widget of `size` centred at this share of its parent's rect.
template <class W>
W& placed(gw::GameObject& obj, float x, float y, gw::Vec2 size = {100, 60}) {
  // Equal minimum and maximum anchors shrink the anchor area to a point, so the widget keeps the
  // given size whatever the size of its parent.
  W& w = obj.addComponent<W>();
  w.setAnchorMin({x, y});
  w.setAnchorMax({x, y});
  w.setSize(size);
  return w;
}

// The values double as button arguments and as indices into the tally, so their count must match
// the five slots there.
enum Pressed { kOpen, kUnderHiddenParent, kLocked, kDisabled, kCovered };

// /Tally; /Canvas holding five buttons side by side, each counting its own index: Open, one
// under an inactive parent, a locked one, a disabled one, and one under a panel drawn on top; a
// slider from 2 to 5.
void buildWidgets(gw::Scene& s) {
  gw::GameObject& tally = s.createObject("Tally");
  tally.addComponent<SoakTestTally>();
  gw::GameObject& canvas = s.createObject("Canvas");
  canvas.addComponent<gw::Canvas>();
  // All five buttons are wired alike, including those that must not be pressed. A count of zero
  // then means the monkey left them alone, not that nobody was listening.
  auto button = [&](gw::GameObject& parent, const char* name, float x, int index) -> gw::Button& {
    gw::Button& b = placed<gw::Button>(s.createObject(name, &parent), x, 0.5f);
    b.setOnClick(call(tally, "Count", index));
    return b;
  };
  button(canvas, "Open", 0.1f, kOpen);
  gw::GameObject& hidden = s.createObject("Hidden", &canvas);
  // The button beneath stays active and enabled itself; only its parent keeps it off the screen.
  hidden.setActive(false);
  button(hidden, "Button", 0.3f, kUnderHiddenParent);
  button(canvas, "Locked", 0.5f, kLocked).setInteractable(false);
  button(canvas, "Disabled", 0.7f, kDisabled).setEnabled(false);
  button(canvas, "Covered", 0.9f, kCovered);
  // Created after the button and at the same centre, so it is drawn over it. At 200 by 200 it
  // hides the whole 100 by 60 button and leaves no edge to press.
  placed<gw::Image>(s.createObject("Cover", &canvas), 0.9f, 0.5f, {200, 200});
  gw::GameObject& sliderObj = s.createObject("Slider", &canvas);
  gw::Slider& slider = placed<gw::Slider>(sliderObj, 0.5f, 0.1f, {300, 40});
  // The upper bound goes first, so that the minimum of 2 already lies below the maximum when it is
  // set. Both setters report whether they took the value, and a refusal would make the range check
  // in the test meaningless.
  ASSERT_TRUE(slider.setMaxValue(5));
  ASSERT_TRUE(slider.setMinValue(2));
  slider.setOnValueChanged(call(tally, "Value"));
}

// /Tally; /Canvas/EndPanel/Card/Next loading the other scene.
void buildEnding(gw::Scene& s) {
  gw::GameObject& tally = s.createObject("Tally");
  tally.addComponent<SoakTestTally>();
  gw::GameObject& canvas = s.createObject("Canvas");
  canvas.addComponent<gw::Canvas>();
  // The inner call makes EndPanel under the canvas, the outer one makes Card inside it. This extra
  // level lets the test tell the panel on the canvas from the button's direct parent.
  gw::GameObject& card = s.createObject("Card", &s.createObject("EndPanel", &canvas));
  placed<gw::Button>(s.createObject("Next", &card), 0.5f, 0.5f)
      .setOnClick(call(tally, "LoadOther"));
}

class SoakTest : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Cleared before every test, since static totals would otherwise carry over from the one
    // before.
    SoakTestTally::presses = {};
    SoakTestTally::values.clear();
  }
  gw::LevelSoak play(double seconds, uint64_t seed = 1) {
    gw::LevelSoak out;
    gw::Monkey monkey(seed);
    gw::RunReport r = gw::soakFrames(rt(), monkey, seconds, out);
    // A fatal error marks the test as failed but still returns the record, so the caller's own
    // checks run and show how far the soak got.
    EXPECT_TRUE(r.fatalError.empty()) << r.fatalError;
    return out;
  }
};

TEST_F(SoakTest, TouchesOnlyWidgetsAPlayerCouldReach) {
  start(buildWidgets);
  gw::LevelSoak out = play(600);
  // More than 300 actions in 600 s of game time is at least one every two seconds, enough for the
  // zero counts below to mean something.
  EXPECT_GT(out.actions, 300u);
  EXPECT_GT(SoakTestTally::presses[kOpen], 0);
  for (int untouchable : {kUnderHiddenParent, kLocked, kDisabled, kCovered})
    EXPECT_EQ(SoakTestTally::presses[untouchable], 0) << "button " << untouchable;
  // An empty list would let the loop pass without checking a single value.
  ASSERT_FALSE(SoakTestTally::values.empty());
  for (float v : SoakTestTally::values) {
    EXPECT_GE(v, 2.f);
    EXPECT_LE(v, 5.f);
  }
}

TEST_F(SoakTest, CountsEachLoadUnderTheSceneAndThePanelWhosePressLedToIt) {
  start({buildEnding, buildEnding});
  gw::LevelSoak out = play(300);
  // The size comes first because operator[] on the next line would add a missing scene with a
  // count of 0.
  ASSERT_EQ(out.sceneLoads.size(), 2u);
  const int loads = out.sceneLoads["scene0"] + out.sceneLoads["scene1"];
  EXPECT_GT(loads, 10);
  // Every load must be credited to EndPanel, the top panel under the canvas, and not to Card or
  // Next. The comparison of the whole map also rules out any other entry.
  EXPECT_EQ(out.endings, (std::map<std::string, int>{{"EndPanel", loads}}));
  ASSERT_TRUE(out.afterFirstLoadKb);
  EXPECT_GE(out.peakKb, *out.afterFirstLoadKb);
}

// A run that ends with a stick held leaves nothing held for the next run, on a new runtime.
TEST_F(SoakTest, ANewRunStartsWithNothingHeld) {
  auto sticks = [](gw::Scene& s) {
    gw::GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<gw::Canvas>();
    placed<gw::Joystick>(s.createObject("Stick", &canvas), 0.5f, 0.5f);
  };
  // The monkey lives outside the loop and the runtime inside it. Whatever the monkey remembers of
  // a held stick therefore meets a second runtime in which the first stick no longer exists.
  gw::Monkey monkey(3);
  gw::LevelSoak out;
  for (int run = 0; run < 2; ++run) {
    {
      gw::RuntimeOptions ro;
      ro.dataDir = dataDir();
      ro.assetsDir = gw::defaultAssetsDir();
      gw::Runtime runtime(ro);
      runtime.scenes().setBuildList({gw::BuildEntry{"sticks", {}, sticks}});
      ASSERT_TRUE(runtime.scenes().loadNow(0));
      // Ends a tenth of a second into a hold of at least 0.2 s.
      gw::RunReport r = gw::soakFrames(runtime, monkey, 30.1 + run, out);
      ASSERT_TRUE(r.fatalError.empty()) << r.fatalError;
      gw::Joystick* stick = gw::Joystick::find("");
      ASSERT_NE(stick, nullptr);
      // Checks the setup, not the result: if the first run did not end with the stick pushed, the
      // second would prove nothing. A change in how the monkey draws its actions may call for
      // another seed or duration.
      if (run == 0) {
        ASSERT_NE(stick->horizontal(), 0.f) << "the first run is to end mid-hold";
      }
    }
  }
  EXPECT_GT(out.actions, 40u);
  EXPECT_GT(out.inputs["joystick"], 20);
}

// Driving and walking go through the player-input router, so only while their panel is shown.
TEST_F(SoakTest, DrivesAndWalksOnlyWhileTheirControlsAreShown) {
  struct Case {
    gw::PlayerControls controls;
    bool shown;
    const char* input;
  };
  for (const Case& c : std::vector<Case>{{gw::PlayerControls::Driving, true, "drive"},
                                         {gw::PlayerControls::Driving, false, "drive"},
                                         {gw::PlayerControls::Walking, true, "walk"},
                                         {gw::PlayerControls::Walking, false, "walk"}}) {
    // The mover is there in all four cases and only the panel's visibility differs, so a missing
    // input can be put down to the hidden controls.
    auto build = [&](gw::Scene& s) {
      gw::GameObject& mover = s.createObject("Mover");
      mover.addComponent<gw::Rigidbody>();
      if (c.controls == gw::PlayerControls::Driving) {
        mover.addComponent<gw::VehicleController>();
      } else {
        mover.addComponent<gw::CharacterController>();
      }
      gw::test::addControlsPanel(s, "Controls", c.controls).setActive(c.shown);
    };
    gw::RuntimeOptions ro;
    ro.dataDir = dataDir();
    ro.assetsDir = gw::defaultAssetsDir();
    gw::Runtime runtime(ro);
    runtime.scenes().setBuildList({gw::BuildEntry{"mover", {}, build}});
    ASSERT_TRUE(runtime.scenes().loadNow(0));
    gw::Monkey monkey(1);
    gw::LevelSoak out;
    ASSERT_TRUE(gw::soakFrames(runtime, monkey, 60, out).fatalError.empty());
    // count() on a map asks whether the key exists, giving 1 or 0 however often the monkey drove.
    // With the controls hidden the input must not be listed at all, not even with zero uses.
    EXPECT_EQ(out.inputs.count(c.input), c.shown ? 1u : 0u) << c.input << " shown " << c.shown;
  }
}

// Each action ends the one before: an idle spell after a drive leaves the pedals and the wheel
// at rest, as a player who lets go.
TEST_F(SoakTest, LetsGoOfTheDrivingInputWhenTheNextActionBegins) {
  start([](gw::Scene& s) {
    gw::GameObject& car = s.createObject("Car");
    car.addComponent<gw::Rigidbody>();
    car.addComponent<gw::VehicleController>();
    gw::test::addControlsPanel(s, "Controls", gw::PlayerControls::Driving);
  });
  // Uses find because operator[] cannot be called on a const map; an input that has not been used
  // yet counts as 0.
  auto count = [](const std::map<std::string, int>& inputs, const char* kind) {
    auto it = inputs.find(kind);
    return it == inputs.end() ? 0 : it->second;
  };
  gw::Monkey monkey(2);
  int idleAfterDriving = 0;
  // One minute of game time at 60 frames a second, stepped by hand so that the state can be read
  // in the very frame an idle spell begins.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    // A copy, because act() may change the counts and the comparison needs the values from before.
    const std::map<std::string, int> before = monkey.inputs();
    monkey.act(rt());
    rt().frame();
    // Goes on only if some drive came earlier and the idle count has just risen. From 3 to 4, for
    // example, this is the first frame of the fourth spell.
    if (count(before, "drive") == 0 || count(monkey.inputs(), "idle") == count(before, "idle"))
      continue;
    ++idleAfterDriving;
    const gw::DriveInput held = rt().service<gw::Vehicles>().driveInput();
    EXPECT_EQ(held.throttle, 0) << "frame " << frame;
    EXPECT_EQ(held.brake, 0) << "frame " << frame;
    EXPECT_EQ(held.steer, 0) << "frame " << frame;
    EXPECT_FALSE(held.handbrake) << "frame " << frame;
  }
  // Makes sure the checks inside the loop really ran, and more than once or twice.
  EXPECT_GT(idleAfterDriving, 3);
}

TEST_F(SoakTest, AButtonWhoseOperationRaisesIsASceneErrorThatFailsTheSoak) {
  start([](gw::Scene& s) {
    gw::GameObject& sw = s.createObject("Switch");
    sw.addComponent<gw::test::AppTestSwitch>();
    gw::GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<gw::Canvas>();
    gw::Binding fail;
    fail.target = &sw;
    fail.className = "AppTestSwitch";
    fail.operation = "Fail";
    placed<gw::Button>(s.createObject("Broken", &canvas), 0.5f, 0.5f).setOnClick(fail);
  });
  // The log may already hold scene errors, so only the rise during this soak is counted.
  const std::size_t before = gw::Log::count(gw::LogLevel::SceneError);
  gw::LevelSoak out = play(30);
  // The test fills in the error count itself from the log before asking the record for its
  // verdict.
  out.sceneErrors = gw::Log::count(gw::LogLevel::SceneError) - before;
  EXPECT_GT(out.sceneErrors, 0u);
  EXPECT_FALSE(out.clean());
  EXPECT_EQ(gw::SoakReport{{out}}.exitStatus(), 1);
}

TEST(SoakMemory, FlagsGrowthOverFivePercentSinceTheFirstLoad) {
  struct Case {
    std::size_t peak;
    std::optional<std::size_t> afterFirstLoad;
    bool grew;
  };
  // Exactly five percent is still accepted: 105 against 100 passes and 106 does not. Without a
  // first load there is no baseline, so even a peak of 500 is not called growth.
  for (const Case& c : std::vector<Case>{
           {105, 100, false}, {106, 100, true}, {100, 100, false}, {500, std::nullopt, false}}) {
    gw::LevelSoak l;
    l.peakKb = c.peak;
    l.afterFirstLoadKb = c.afterFirstLoad;
    EXPECT_EQ(l.memoryGrew(), c.grew) << c.peak;
    // The printed line and the verdict must agree, in both directions.
    EXPECT_EQ(l.memoryLine().find("GROWN") != std::string::npos, c.grew) << l.memoryLine();
  }
}

TEST(SoakOptions, ReadsSecondsAndSeedAndRefusesTheRest) {
  struct Case {
    std::vector<const char*> args;
    std::string error;  // empty: accepted
  };
  // The accepted seed is 2^64 - 1, the largest an unsigned 64-bit number can hold. A length of
  // 1e-9 is above 0 yet shorter than a frame, and 0.05 s, enough at the default step, is refused
  // once the frame is 0.1 s. The last row shows that a seed belongs to the soak command only.
  for (const Case& c : std::vector<Case>{
           {{"soak", "--seconds", "90", "--seed", "18446744073709551615"}, ""},
           {{"soak", "--seconds", "0"}, "--seconds must be more than 0, got 0"},
           {{"soak", "--seconds", "1e-9"}, "--seconds must be at least one frame (0.016667 s)"},
           {{"soak", "--frame-dt", "0.1", "--seconds", "0.05"},
            "--seconds must be at least one frame (0.100000 s)"},
           {{"soak", "--seed", "-1"}, "--seed: expected a whole number, got \"-1\""},
           {{"soak", "--script", "x.json"}, "--script is not an option of soak"},
           {{"soak", "road"}, "unexpected argument \"road\""},
           {{"--headless", "--seed", "3"}, "--seed is not an option of groundworks"},
       }) {
    // The program name takes the first place, as it does in a real argument list.
    std::vector<const char*> argv{"groundworks"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    gw::ParsedArgs p = gw::parseArgs(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(p.error, c.error) << c.args.back();
    // Just one row is accepted, so its values can be written here directly; a second accepted row
    // would need expected values of its own.
    if (c.error.empty()) {
      EXPECT_EQ(p.options.command, gw::Command::Soak);
      EXPECT_EQ(p.options.soakSeconds, 90);
      EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    }
  }
}

// The shipped levels, found from a folder of the test's own.
class SoakShippedLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    ro_.assetsDir = gw::defaultAssetsDir();
    levels_ = gw::shippedLevels(ro_.assetsDir, dir_ / "scratch");
    // soakFirst takes the front of this list, which must not be empty.
    ASSERT_FALSE(levels_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  gw::LevelSoak soakFirst(double seconds, uint64_t seed) {
    ro_.dataDir = dir_ / std::to_string(seed);
    // Emptied before each soak, so that a repeat with the same seed does not start from what the
    // earlier run saved. Without this the determinism check could compare two different starting
    // points.
    std::filesystem::remove_all(ro_.dataDir);
    return gw::soakLevel(levels_.front(), ro_, seconds, seed);
  }

 private:
  // The process id keeps test processes running at the same time out of each other's folders.
  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("gw-soak-test-" + std::to_string(::getpid()));
  gw::RuntimeOptions ro_;
  std::vector<gw::ShippedLevel> levels_;
};

// The same seed plays a shipped level the same way; another seed plays it otherwise.
TEST_F(SoakShippedLevel, IsDeterministicForASeed) {
  const std::string first = soakFirst(120, 5).playLine();
  EXPECT_EQ(soakFirst(120, 5).playLine(), first);
  // Guards against a play line that is the same for every seed, which would satisfy the check
  // above without showing anything.
  EXPECT_NE(soakFirst(120, 6).playLine(), first);
}

// A time left shorter than the clock tells apart from none plays no frame: the level's soak is
// over, not started again and again.
TEST_F(SoakShippedLevel, EndsWhenTheTimeLeftIsWithinTheClocksTolerance) {
  EXPECT_EQ(soakFirst(1e-10, 1).frames, 0u);
}

class ShippedLevelFiles : public gw::test::TempAssets {};

TEST_F(ShippedLevelFiles, AWalkthroughNamedForALevelNoStartCanNameIsNoLevel) {
  // The number has to fit what a start can name: 2147483648 is one more than the largest signed
  // 32-bit value, and 100001 is refused although it fits. Leading zeros are dropped, so 00012 is
  // listed as level 12.
  for (const char* name : {"road-level-3", "road-level-99999999999", "road-level-2147483648",
                           "road-level-100001", "snow-level-00012"})
    write(std::string("walkthroughs/") + name + ".json", "{}");
  std::vector<std::string> names;
  for (const gw::ShippedLevel& l : gw::shippedLevels(root(), dataDir() / "scratch"))
    names.push_back(l.name());
  EXPECT_EQ(names, (std::vector<std::string>{"road-level-3", "snow-level-12"}));
}

}  // namespace
