/*
 * Drives scripted play against two small scenes built in code and checks when each script ends,
 * how it ends and what it says about it. A script is a JSON list of steps; a test starts a scene,
 * turns the list into a player, and ticks the player before each frame until it has no more to do.
 * One scene has things to act on (buttons, a joystick, a switch), the other has components and
 * services in known states to read. Both hold an object revealed by a timer, which gives the
 * waiting steps an event at a known moment. Expected end times are therefore exact sums of waits
 * and frames of 1/60 s, and a change to the timer or to either scene shifts numbers in several
 * tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/script_player.h"
#include "app_test_components.h"
#include "app_test_json.h"
#include "app_test_script.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "platform/media/render_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs.h"
#include "platform/sequence.h"
#include "platform/services/ads.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/runtime_fixture.h"

namespace {

using gw::test::AppTestSwitch;

// Activates its first child `delay` seconds after it starts.
class AppTestReveal : public gw::Component {
 public:
  // Nothing is registered by name here, so scripts and bindings cannot reach the delay; it stays
  // at its initial value in both scenes.
  static void describe(gw::ClassBuilder<AppTestReveal>&) {}
  void start() override { startSequence(reveal()); }
  // The end times written as 2 + 1.0 / 60 in the tests below depend on this value, as do the
  // shorter timeouts chosen to expire before it.
  double delay = 2;

 private:
  // The child is looked up after the wait, not before, so a scene builder may add this component
  // first and create the child later, as both builders do. An object without a child has nothing
  // for index 0 to find.
  gw::Task reveal() {
    co_await gw::wait(delay);
    gameObject().child(0).setActive(true);
  }
};
GW_REGISTER(AppTestReveal)

template <class V>
void setField(gw::Component& c, const char* name, V value) {
  // The field is found by its registered name and written through its address, without going
  // through a setter. V must be exactly the declared type, which is why the caller wraps its
  // literal in std::string: a const char* would fail the type comparison.
  const gw::FieldDesc* f = c.classInfo().type.findField(name);
  // A fatal assertion returns from this helper only. The caller goes on with the field unwritten,
  // though the test is already marked as failed.
  ASSERT_TRUE(f && f->type == &gw::typeOf<V>()) << name;
  *static_cast<V*>(f->access(gw::erase(c))) = value;
}

// Class and operation are given as text, so a misspelt name compiles and can only show up when the
// binding is used. No argument is set, which suits operations such as Hide that take none.
gw::Binding bindingTo(gw::GameObject& target, const char* cls, const char* op) {
  gw::Binding b;
  b.target = &target;
  b.className = cls;
  b.operation = op;
  return b;
}

// /Panel (AppTestSwitch) with inactive children A and B; /Timer (reveals /Timer/Shown after 2 s);
// /Title (Text "Groundworks"); /Canvas/Play (a button hiding /Panel), /Canvas/Hidden/Play (the
// same under an inactive parent), /Canvas/Stick (joystick "BaseController").
void buildScene(gw::Scene& s) {
  gw::GameObject& panel = s.createObject("Panel");
  panel.addComponent<AppTestSwitch>();
  // Both children start hidden, so that ShowChild(1) can be seen to turn on B while A stays off.
  s.createObject("A", &panel).setActive(false);
  s.createObject("B", &panel).setActive(false);
  gw::GameObject& timer = s.createObject("Timer");
  timer.addComponent<AppTestReveal>();
  s.createObject("Shown", &timer).setActive(false);
  s.createObject("Title").addComponent<gw::Text>().setText("Groundworks");
  gw::GameObject& canvas = s.createObject("Canvas");
  s.createObject("Play", &canvas)
      .addComponent<gw::Button>()
      .setOnClick(bindingTo(panel, "AppTestSwitch", "Hide"));
  gw::GameObject& hidden = s.createObject("Hidden", &canvas);
  // Only the parent is switched off. The button below it keeps its own active flag, so the press
  // that must be refused as hidden tests the state of the ancestors and not just that of the
  // button.
  hidden.setActive(false);
  s.createObject("Play", &hidden).addComponent<gw::Button>();
  auto& stick = s.createObject("Stick", &canvas).addComponent<gw::Joystick>();
  // Scripts and readJoystick look the stick up by this name, while the path /Canvas/Stick serves
  // as the other way to address it.
  setField(stick, "joystickName", std::string("BaseController"));
}

// /Body turned 45 degrees about x at (1, 2, 3); /Clock a red label "0:30"; /Truck with an animator
// whose bool "Tip" is set, a silent audio source and a vehicle controller with its engine running;
// /Smoke an effect that plays; /Later (revealing after 2 s) with an effect /Later/Dust that plays
// once shown. The ads have shown one interstitial, the quality level is 1, the input mode gyro.
void buildObserved(gw::Scene& s) {
  gw::GameObject& body = s.createObject("Body");
  // The angle and the position are distinct on purpose of the checks: x reads 45 where 40 within 1
  // must fail, and y reads 2, which lies between 1.5 and 2.5 but above a maximum of 1.
  body.transform().setLocalEulerAngles({45, 0, 0});
  body.transform().setLocalPosition({1, 2, 3});
  auto& clock = s.createObject("Clock").addComponent<gw::Text>();
  clock.setText("0:30");
  clock.setColor({1, 0, 0, 1});
  gw::GameObject& truck = s.createObject("Truck");
  // The parameter is later read through the path values.Tip.value, so its name is part of what the
  // field checks rely on. Lift is left out, to give them a name that is not there.
  truck.addComponent<gw::Animator>().addParameter("Tip", gw::AnimatorParameterKind::Bool, true);
  // No clip is assigned and nothing plays it, which is what lets the checks expect a null clip and
  // the state "stopped".
  truck.addComponent<gw::AudioSource>();
  truck.addComponent<gw::Rigidbody>();
  truck.addComponent<gw::VehicleController>();
  s.createObject("Smoke").addComponent<gw::ParticleSystem>();
  gw::GameObject& later = s.createObject("Later");
  later.addComponent<AppTestReveal>();
  gw::GameObject& dust = s.createObject("Dust", &later);
  dust.addComponent<gw::ParticleSystem>();
  // Hidden before the first frame runs, so the effect is not playing until the timer on the parent
  // shows it. The waitUntil and never tests need that change from false to true.
  dust.setActive(false);
  gw::Runtime& rt = gw::Runtime::current();
  // Exactly one call may be recorded here: the checks expect calls.count to be 1, and a never step
  // watches for a count of 2 that must not come.
  rt.service<gw::Ads>().showInterstitial();
  rt.service<gw::RenderSettings>().setQualityLevel(1);
  rt.service<gw::Vehicles>().setInputMode(gw::VehicleInputMode::Gyro);
}

class ScriptPlayerTest : public gw::test::RuntimeTest {
 protected:
  gw::ScriptPlayer player(const std::string& steps) { return gw::test::scriptPlayer(steps); }
  // The next table case gets a runtime of its own.
  void fresh() {
    // The order matters: the old runtime has to be gone before the next is set up. The fixture has
    // already set one up before the test body, so calling this at the top of the first case simply
    // replaces it, and the last one is left to the normal teardown.
    TearDown();
    SetUp();
  }
  // Ticks and frames until the script ends; the unscaled time it ended at.
  double play(gw::ScriptPlayer& p, int maxFrames = 100000) {
    return gw::test::playToEnd(rt(), p, maxFrames);
  }
};

// Runs one step of nearly every kind in a row. Steps that only look at something take no time, so
// the end time shows which steps cost frames.
TEST_F(ScriptPlayerTest, APassingScriptTakesTheTimeItsWaitsAsk) {
  start(buildScene);
  // Stored before the script plays, since its two expectPref steps only compare and would fail on
  // a missing value.
  rt().prefs().setInt("coins", 3);
  rt().prefs().setFloat("volume", 0.5f);
  gw::ScriptPlayer p = player(R"([
    {"waitActive": "/Timer/Shown", "timeout": 5},
    {"expect": "/Timer/Shown", "active": true},
    {"expect": "/Title", "text": "Groundworks"},
    {"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 1},
    {"expect": "/Panel/B", "active": true},
    {"expect": "/Panel/A", "active": false},
    {"expectPref": "coins", "int": 3},
    {"expectPref": "volume", "float": 0.5},
    {"wait": 1.5},
    {"waitInactive": "/Panel/A", "timeout": 1},
    {"log": "done"}
  ])");
  // The waits add up as 0.016667 + 2 + 0.016667 + 1.5 = 3.533333 s. The waitInactive step adds
  // nothing because A was never shown, so its condition already holds when it is reached.
  double end = play(p);
  ASSERT_TRUE(p.finished()) << p.error();
  EXPECT_EQ(p.stepsDone(), 11u);
  // The reveal starts in the first frame and waits 2 s; then the call's frame and 1.5 s.
  EXPECT_NEAR(end, 1.0 / 60 + 2 + 1.0 / 60 + 1.5, 1e-6);
  // Step numbers in the log count from 1, so the call, fourth in the list, is 4/11. The line also
  // carries the argument and the target.
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info,
                                "script step 4/11: call AppTestSwitch.ShowChild(1) on /Panel"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "script: done"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "script passed (11 steps)"));
}

TEST_F(ScriptPlayerTest, WaitActiveFailsAtItsTimeout) {
  start(buildScene);
  // The second step is there to prove that a failure ends the script: its text must not turn up in
  // the log.
  gw::ScriptPlayer p = player(R"([{"waitActive": "/Panel/A", "timeout": 1.5}, {"log": "never"}])");
  double end = play(p);
  EXPECT_TRUE(p.failed());
  // A failed step is not counted as done. The error text calls the same step number 1 but gives
  // its place in the JSON as /steps/0, one counting from 1 and the other from 0.
  EXPECT_EQ(p.stepsDone(), 0u);
  EXPECT_NEAR(end, 1.5, 1e-6);
  EXPECT_EQ(p.error(),
            "step 1 of 2 (/steps/0, waitActive /Panel/A): timed out after 1.5 s waiting for "
            "/Panel/A to be active: it is inactive");
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Error, "script failed at step 1 of 2"));
  EXPECT_FALSE(gw::Log::contains(gw::LogLevel::Info, "never"));
}

TEST_F(ScriptPlayerTest, FailedChecksAndActionsSayWhy) {
  struct Case {
    const char* step;
    const char* reason;
  };
  // Each reason is matched as a part of the error, so the step prefix need not be repeated. For
  // ShowChild with 7, far past the two children of /Panel, only the opening of the message is
  // pinned down. Two rows use the same missing joystick name because holding and releasing look it
  // up separately.
  const std::vector<Case> cases = {
      {R"({"expect": "/Nothing"})", "there is no object /Nothing"},
      {R"({"expect": "/Panel/A", "active": true})",
       "expected /Panel/A to be active, it is inactive"},
      {R"({"expect": "/Title", "text": "Dozer"})",
       "expected the text of /Title to be \"Dozer\", it is \"Groundworks\""},
      {R"({"expect": "/Panel", "text": "x"})", "/Panel has no text label"},
      {R"({"expect": "/Timer", "enabled": {"AppTestSwitch": true}})",
       "/Timer has no AppTestSwitch"},
      {R"({"expectPref": "missing", "int": 1})",
       "expected the stored \"missing\" to be 1, it is not set"},
      {R"({"expectPref": "coins", "int": 4})", "expected the stored \"coins\" to be 4, it is 3"},
      {R"({"call": "AppTestSwitch.Hide", "on": "/Timer"})", "/Timer has no AppTestSwitch"},
      {R"({"call": "AppTestSwitch.Fail", "on": "/Panel"})",
       "AppTestSwitch.Fail raised: AppTestSwitch.Fail on /Panel: as asked"},
      {R"({"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 7})",
       "AppTestSwitch.ShowChild raised:"},
      {R"({"press": "/Canvas/Hidden/Play"})", "button /Canvas/Hidden/Play is hidden"},
      {R"({"press": "/Title"})", "/Title is not a button"},
      {R"({"slider": "/Canvas/Play", "value": 1})", "/Canvas/Play is not a slider"},
      {R"({"joystick": "HingeController", "seconds": 1})",
       "no joystick named \"HingeController\" is shown"},
      {R"({"release": "HingeController"})", "no joystick named \"HingeController\" is shown"},
      {R"({"release": "/Canvas/Nothing"})", "there is no object /Canvas/Nothing"},
      {R"({"release": "/Title"})", "/Title is not a joystick"},
      {R"({"drive": {"throttle": 1}, "seconds": 1})", "there is no active vehicle"},
      {R"({"walkTo": "/Panel"})", "there is no active on-foot character"},
  };
  start(buildScene);
  // Set once, outside the loop: stored values have to outlast the scene reloads for the coins row
  // to find 3 and not "not set".
  rt().prefs().setInt("coins", 3);
  for (const Case& c : cases) {
    // Every case begins with a newly loaded scene, so a call made by one row cannot change what a
    // later row sees.
    rt().scenes().loadNow(0);
    gw::ScriptPlayer p = player(std::string("[") + c.step + "]");
    play(p);
    EXPECT_TRUE(p.failed()) << c.step;
    EXPECT_NE(p.error().find(c.reason), std::string::npos) << c.step << "\n" << p.error();
  }
}

TEST_F(ScriptPlayerTest, FieldChecksReadComponentsTransformsAndServices) {
  struct Case {
    const char* step;
    const char* failure;  // nullptr: the check holds
  };
  // A target with a leading slash is a scene object and needs a component; a bare name such as Ads
  // is a service. Dotted paths go into a value: color.g is one channel, values.Tip picks an
  // element by name, and calls.count is the length of the list, 1 after one interstitial.
  // Enumerated values are compared by their lower-case names, as in "stopped" and "gyro".
  const std::vector<Case> cases = {
      {R"({"expect": "/Body", "component": "Transform", "field": "localEulerAngles.x",
           "near": 45, "tolerance": 0.01})",
       nullptr},
      {R"({"expect": "/Body", "component": "Transform", "field": "localEulerAngles.x",
           "near": 40, "tolerance": 1})",
       "expected /Body Transform.localEulerAngles.x within 1 of 40, it is 45"},
      {R"({"expect": "/Body", "component": "Transform", "field": "position.y", "min": 1.5,
           "max": 2.5})",
       nullptr},
      {R"({"expect": "/Body", "component": "Transform", "field": "position.y", "max": 1})",
       "expected /Body Transform.position.y at most 1, it is 2"},
      {R"({"expect": "/Clock", "component": "Text", "field": "color", "equals": [1, 0, 0, 1]})",
       nullptr},
      {R"({"expect": "/Clock", "component": "Text", "field": "color.g", "equals": 1})",
       "expected /Clock Text.color.g to be 1, it is 0"},
      {R"({"expect": "/Clock", "component": "Text", "field": "text", "contains": "30"})", nullptr},
      {R"({"expect": "/Truck", "component": "Animator", "field": "values.Tip.value",
           "equals": true})",
       nullptr},
      {R"({"expect": "/Truck", "component": "Animator", "field": "values.Lift.value",
           "equals": true})",
       "/Truck Animator.values.Lift.value: values.Lift is not there: no element has that name"},
      {R"({"expect": "/Truck", "component": "VehicleController", "field": "engineRunning",
           "equals": false})",
       "expected /Truck VehicleController.engineRunning to be false, it is true"},
      {R"({"expect": "/Truck", "component": "AudioSource", "field": "state",
           "equals": "stopped"})",
       nullptr},
      {R"({"expect": "/Truck", "component": "AudioSource", "field": "clip", "equals": null})",
       nullptr},
      {R"({"expect": "/Smoke", "component": "ParticleSystem", "field": "playing",
           "equals": true})",
       nullptr},
      {R"({"expect": "/Clock", "component": "ParticleSystem", "field": "playing",
           "equals": true})",
       "/Clock has no ParticleSystem"},
      {R"({"expect": "Ads", "field": "calls", "contains": "showInterstitial"})", nullptr},
      {R"({"expect": "Ads", "field": "calls.count", "equals": 2})",
       "expected Ads.calls.count to be 2, it is 1"},
      {R"({"expect": "RenderSettings", "field": "qualityLevel", "equals": 1})", nullptr},
      {R"({"expect": "RenderSettings", "field": "skybox.color", "equals": [1, 1, 1, 1]})",
       "RenderSettings.skybox.color: skybox is not set"},
      {R"({"expect": "Vehicles", "field": "inputMode", "equals": "gyro"})", nullptr},
  };
  // One scene serves all the rows without a reload. That works only while every row merely reads,
  // so a step that changes something belongs in another test.
  start(buildObserved);
  for (const Case& c : cases) {
    gw::ScriptPlayer p = player(std::string("[") + c.step + "]");
    play(p);
    // A null failure means the script must finish; otherwise it must fail and name the reason, so
    // a row cannot pass by failing for some other cause.
    if (!c.failure) {
      EXPECT_TRUE(p.finished()) << c.step << "\n" << p.error();
    } else {
      EXPECT_TRUE(p.failed()) << c.step;
      EXPECT_NE(p.error().find(c.failure), std::string::npos) << c.step << "\n" << p.error();
    }
  }
}

TEST_F(ScriptPlayerTest, WaitUntilEndsWhenTheCheckHoldsOrFailsAtItsTimeout) {
  const std::string dustPlays =
      R"({"expect": "/Later/Dust", "component": "ParticleSystem", "field": "playing",
          "equals": true})";
  struct Case {
    double timeout;
    bool passes;
    double endsAt;
  };
  // The effect starts at 2.016667 s, one frame plus the reveal's delay. A timeout of 5 s leaves
  // room for it and the step ends at that moment; a timeout of 1 s runs out first and the step
  // ends at 1.
  const Case cases[] = {{5, true, 2 + 1.0 / 60}, {1, false, 1}};
  for (const Case& c : cases) {
    fresh();
    start(buildObserved);
    // std::to_string writes the timeout as 5.000000 or 1.000000, which JSON accepts as a number.
    gw::ScriptPlayer p = player("[{\"waitUntil\": " + dustPlays +
                                ", \"timeout\": " + std::to_string(c.timeout) + "}]");
    double end = play(p);
    EXPECT_EQ(p.finished(), c.passes) << p.error();
    EXPECT_NEAR(end, c.endsAt, 1e-6) << c.timeout;
    if (!c.passes) {
      EXPECT_NE(p.error().find("timed out after 1.0 s: expected /Later/Dust "
                               "ParticleSystem.playing to be true, it is false"),
                std::string::npos)
          << p.error();
    }
  }
}

TEST_F(ScriptPlayerTest, NeverFailsTheMomentItsCheckHolds) {
  struct Case {
    const char* step;
    const char* failure;  // nullptr: passes
    double endsAt;
  };
  // The same event at 2.016667 s lies outside a watch of 1.5 s and inside one of 3 s. The smoke is
  // already playing, so that step fails at time 0, before any frame. Watching an object that does
  // not exist is also an immediate failure, since otherwise a mistyped path would pass as
  // something that never happened.
  const std::vector<Case> cases = {
      {R"({"never": {"expect": "/Later/Dust", "active": true}, "for": 1.5})", nullptr, 1.5},
      {R"({"never": {"expect": "/Later/Dust", "active": true}, "for": 3})",
       "it happened 2.0 s into the step: expect /Later/Dust active", 2 + 1.0 / 60},
      {R"({"never": {"expect": "/Smoke", "component": "ParticleSystem", "field": "playing",
                     "equals": true}, "for": 3})",
       "it happened 0.0 s into the step", 0},
      {R"({"never": {"expect": "Ads", "field": "calls.count", "min": 2}, "for": 1})", nullptr, 1},
      {R"({"never": {"expect": "/Nothing", "active": true}, "for": 3})",
       "there is no object /Nothing to watch", 0},
  };
  for (const Case& c : cases) {
    fresh();
    start(buildObserved);
    gw::ScriptPlayer p = player(std::string("[") + c.step + "]");
    // A passing never step has to last its whole "for" time, while a failing one ends at the
    // event, so the end time tells the two apart as surely as the result does.
    double end = play(p);
    EXPECT_NEAR(end, c.endsAt, 1e-6) << c.step;
    if (!c.failure) {
      EXPECT_TRUE(p.finished()) << c.step << "\n" << p.error();
    } else {
      EXPECT_TRUE(p.failed()) << c.step;
      EXPECT_NE(p.error().find(c.failure), std::string::npos) << c.step << "\n" << p.error();
    }
  }
}

TEST_F(ScriptPlayerTest, AWaitedCheckThatCannotBeMadeFailsAtOnceSayingWhy) {
  const std::string noEffect =
      R"({"expect": "/Clock", "component": "ParticleSystem", "field": "playing", "equals": true})";
  const std::string noLabel = R"({"expect": "/Truck", "text": "x"})";
  // Both kinds of step are tried with both kinds of impossible check. The 5 s limits make the
  // difference visible: a step that kept waiting would end at 5 and not at 0.
  const std::string steps[] = {
      "{\"waitUntil\": " + noEffect + ", \"timeout\": 5}",
      "{\"never\": " + noEffect + ", \"for\": 5}",
      "{\"waitUntil\": " + noLabel + ", \"timeout\": 5}",
      "{\"never\": " + noLabel + ", \"for\": 5}",
  };
  // Paired with the steps by index, so a new step needs its reason at the same position.
  const char* reasons[] = {"/Clock has no ParticleSystem", "/Clock has no ParticleSystem",
                           "/Truck has no text label", "/Truck has no text label"};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    fresh();
    start(buildObserved);
    gw::ScriptPlayer p = player("[" + steps[i] + "]");
    EXPECT_NEAR(play(p), 0, 1e-9) << steps[i];
    EXPECT_TRUE(p.failed()) << steps[i];
    EXPECT_NE(p.error().find(reasons[i]), std::string::npos) << steps[i] << "\n" << p.error();
  }
}

// The button's binding hides /Panel, and the following check has no wait of its own. It passes
// only if the press has taken effect by the time that step is looked at.
TEST_F(ScriptPlayerTest, PressReachesTheButtonAndTheNextStepSeesItsEffect) {
  start(buildScene);
  gw::ScriptPlayer p = player(R"([
    {"press": "/Canvas/Play"},
    {"expect": "/Panel", "active": false}
  ])");
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
}

TEST_F(ScriptPlayerTest, JoystickIsHeldForItsTimeThenLetGo) {
  start(buildScene);
  gw::ScriptPlayer p =
      player(R"([{"joystick": "BaseController", "x": -1, "y": 0.5, "seconds": 1}])");
  // The pointer is kept across the loop and read after it, which requires the scene to stay loaded
  // while the script plays.
  auto* stick = scene().find("/Canvas/Stick")->getComponent<gw::Joystick>();
  int held = 0;
  // The tick comes first, so input it applies is seen by the frame that follows. The stick is read
  // after that frame: one second at 60 frames a second gives 60 readings to the left.
  while (p.tick(rt())) {
    rt().frame();
    if (gw::readJoystick("BaseController").horizontal < 0) ++held;
  }
  EXPECT_TRUE(p.finished()) << p.error();
  EXPECT_EQ(held, 60);
  // Both axes are checked because the step moved both; a release that reset only the horizontal
  // one would still satisfy the count above.
  EXPECT_EQ(stick->horizontal(), 0);
  EXPECT_EQ(stick->vertical(), 0);
}

TEST_F(ScriptPlayerTest, FrameTimedStepsHoldForExactlyTheirFrames) {
  struct Case {
    const char* steps;
    int heldFrames;
  };
  // A "frame" step names a frame counted from the start of the script, not a number of frames to
  // wait. Holding from frame 3 to frame 10 therefore gives 7 held frames, not 10. In the second
  // row the stick is let go at frame 5 and the script runs on to 9, so a release without effect
  // would count 9.
  const std::vector<Case> cases = {
      {R"([{"joystick": "BaseController", "x": -1, "y": 0.5, "frames": 7}])", 7},
      {R"([{"joystick": "BaseController", "x": -1, "y": 0.5, "hold": true}, {"frame": 5},
           {"release": "BaseController"}, {"frame": 9}])",
       5},
      {R"([{"frame": 3}, {"joystick": "/Canvas/Stick", "x": -1, "y": 0, "hold": true},
           {"frame": 10}])",
       7},
      // A press followed by a frame step takes no frame of its own: both inputs of frame 3
      // reach it.
      {R"([{"frame": 2}, {"press": "/Canvas/Play"}, {"frame": 2},
           {"joystick": "BaseController", "x": -1, "y": 0, "hold": true}, {"frame": 4}])",
       2},
  };
  for (const Case& c : cases) {
    fresh();
    start(buildScene);
    gw::ScriptPlayer p = player(c.steps);
    int held = 0;
    // The loop is written out here, not left to play(), because the stick has to be read after
    // each single frame.
    while (p.tick(rt())) {
      rt().frame();
      if (gw::readJoystick("BaseController").horizontal < 0) ++held;
    }
    EXPECT_TRUE(p.finished()) << p.error();
    EXPECT_EQ(held, c.heldFrames) << c.steps;
  }
}

TEST_F(ScriptPlayerTest, RunnerStopsAtTheTimeLimitAndReportsTheScriptUnfinished) {
  start(buildScene);
  gw::ScriptPlayer p = player(R"([{"wait": 10}])");
  // The limit of 2 s falls well inside the 10 s wait: 2 × 60 = 120 frames are played. A script cut
  // off this way has not failed a check, yet it counts as not passed and gives exit status 1.
  gw::RunReport r = gw::runFrames(rt(), &p, gw::RunUntil{2.0, true});
  EXPECT_EQ(r.frames, 120u);
  EXPECT_FALSE(r.scriptPassed);
  EXPECT_EQ(r.exitStatus(), 1);
  EXPECT_EQ(r.summary(),
            "summary: 120 frames, 2.0 s game time, 0 scene errors, script unfinished at step 1 of "
            "1 (/steps/0, wait 10 s)");
}

}  // namespace
