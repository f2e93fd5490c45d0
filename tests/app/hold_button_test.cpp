/*
 * Plays scripted button holds against a small scene and checks what the buttons' bindings did. The
 * buttons call one control that counts the frames it acts and its clicks; a test hands JSON steps
 * to a script player, runs frames, then reads those counters. The recording tests go the other way
 * round: they send pointer input by hand, take the recorder's script, rebuild the scene and expect
 * the replay to give the same counts. Because the counters live in the scene, a comparison between
 * two runs needs TearDown and SetUp between them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/input_recorder.h"
#include "app/script_player.h"
#include "app/state_digest.h"
#include "app_test_script.h"
#include "platform/sequence.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_input.h"
#include "support/runtime_fixture.h"

namespace {

// A hold-to-act control: held while its button is down, counting the frames it acts and the
// clicks it gets.
class AppTestHoldControl : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<AppTestHoldControl>& c) {
    // Registered by name so that a script's "expect" step can read it. held and clicks are not
    // registered, so only the C++ side of the tests looks at them.
    c.field("heldFrames", &AppTestHoldControl::heldFrames);
    c.op("Hold", &AppTestHoldControl::Hold);
    c.op("Click", &AppTestHoldControl::Click);
  }
  // Adds at most one per update, so heldFrames is the number of updates that ran between the
  // pointer going down and coming up.
  void update() override { heldFrames += held ? 1 : 0; }
  // Takes an integer because one operation serves both bindings: pointer down sends 1 and pointer
  // up sends 0.
  void Hold(int32_t down) { held = down != 0; }
  void Click() { ++clicks; }

  bool held = false;
  int32_t heldFrames = 0;
  int clicks = 0;
};
GW_REGISTER(AppTestHoldControl)

// Hides its object `after` seconds from its start, as a drop zone hides a machine's buttons.
class AppTestHideLater : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<AppTestHideLater>&) {}
  void start() override { startSequence(hide()); }

 private:
  gw::Task hide() {
    // At the 60 frames a second these tests run at, half a second is about 30 frames.
    co_await gw::wait(0.5);
    gameObject().setActive(false);
  }
};
GW_REGISTER(AppTestHideLater)

gw::Binding bind(gw::GameObject& target, const char* op, int32_t arg, bool hasArg = true) {
  gw::Binding b;
  // The binding keeps a plain pointer, so the target has to live as long as the button does; here
  // both belong to the same scene.
  b.target = &target;
  b.className = "AppTestHoldControl";
  b.operation = op;
  // arg.i is filled in either way, and this flag tells whether the operation takes it. Click has
  // no parameter, so its binding passes false.
  b.hasArg = hasArg;
  b.arg.i = arg;
  return b;
}

// /Control (AppTestHoldControl); under /Canvas the hold buttons Hold, Hidden/Hold (an inactive
// parent), Locked (not clickable) and Vanishing (hidden 0.5 s after the start); /Label, no
// button.
void buildScene(gw::Scene& s) {
  // Control stands outside the canvas, so hiding a button or its parent does not take the counter
  // with it.
  gw::GameObject& control = s.createObject("Control");
  control.addComponent<AppTestHoldControl>();
  gw::GameObject& canvas = s.createObject("Canvas");
  auto button = [&](const char* name, gw::GameObject& parent) -> gw::Button& {
    auto& b = s.createObject(name, &parent).addComponent<gw::Button>();
    b.setOnPointerDown(bind(control, "Hold", 1));
    b.setOnPointerUp(bind(control, "Hold", 0));
    b.setOnClick(bind(control, "Click", 0, false));
    return b;
  };
  button("Hold", canvas);
  gw::GameObject& hidden = s.createObject("Hidden", &canvas);
  // Only the parent is made inactive, so the button below it is hidden through the hierarchy and
  // not by its own state.
  hidden.setActive(false);
  button("Hold", hidden);
  button("Locked", canvas).setInteractable(false);
  button("Vanishing", canvas).gameObject().addComponent<AppTestHideLater>();
  s.createObject("Label", &canvas);
}

// Starts the scene anew for each test, with short ways to the control and the buttons. The lookups
// dereference what they find, so a path passed to button() must exist and carry a Button.
class HoldButtonTest : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    start(buildScene);
  }
  gw::ScriptPlayer player(const std::string& steps) { return gw::test::scriptPlayer(steps); }
  void play(gw::ScriptPlayer& p) { gw::test::playToEnd(rt(), p); }
  AppTestHoldControl& control() {
    return *scene().find("/Control")->getComponent<AppTestHoldControl>();
  }
  gw::Button& button(const char* path) { return *scene().find(path)->getComponent<gw::Button>(); }
};

TEST_F(HoldButtonTest, AHoldActsForItsTimeThenLetsGoAndClicksAsAFingerLifted) {
  struct Case {
    const char* steps;
    int heldFrames;
  };
  // The three ways to end a hold: by time, where 1 second is 60 frames, by a frame count, and by a
  // check, which stops the hold on the frame the counter reaches 30.
  const std::vector<Case> cases = {
      {R"([{"holdButton": "/Canvas/Hold", "seconds": 1}])", 60},
      {R"([{"holdButton": "/Canvas/Hold", "frames": 12}])", 12},
      {R"([{"holdButton": "/Canvas/Hold", "until": {"expect": "/Control",
             "component": "AppTestHoldControl", "field": "heldFrames", "min": 30}}])",
       30},
  };
  for (const Case& c : cases) {
    // The counters add up over a scene's life: without a new scene the second case would read 60 +
    // 12 = 72 instead of 12. TearDown comes first because the framework has already run SetUp
    // once, and it runs the last TearDown itself.
    TearDown();
    SetUp();
    gw::ScriptPlayer p = player(c.steps);
    play(p);
    EXPECT_TRUE(p.finished()) << p.error();
    EXPECT_EQ(control().heldFrames, c.heldFrames) << c.steps;
    EXPECT_FALSE(control().held) << c.steps;
    EXPECT_FALSE(button("/Canvas/Hold").held());
    EXPECT_EQ(control().clicks, 1) << c.steps;
  }
}

TEST_F(HoldButtonTest, TheNextStepSeesTheButtonLetGo) {
  // The count must be exactly 5 when the second step looks: a hold that ended a frame late would
  // give 6.
  gw::ScriptPlayer p = player(R"([
    {"holdButton": "/Canvas/Hold", "frames": 5},
    {"expect": "/Control", "component": "AppTestHoldControl", "field": "heldFrames", "equals": 5}
  ])");
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
}

TEST_F(HoldButtonTest, AButtonAPlayerCannotReachIsRefusedAsAPressIs) {
  struct Case {
    const char* path;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"/Canvas/Hidden/Hold", "button /Canvas/Hidden/Hold is hidden"},
      {"/Canvas/Locked", "button /Canvas/Locked is not clickable"},
      {"/Canvas/Label", "/Canvas/Label is not a button"},
      {"/Canvas/Gone", "there is no object /Canvas/Gone"},
  };
  // The cases can share one scene because a refused hold does not reach the control, which the
  // zero at the end of each round confirms.
  for (const Case& c : cases) {
    gw::ScriptPlayer p =
        player(std::string(R"([{"holdButton": ")") + c.path + R"(", "seconds": 1}])");
    play(p);
    EXPECT_TRUE(p.failed()) << c.path;
    EXPECT_NE(p.error().find(c.reason), std::string::npos) << p.error();
    EXPECT_EQ(control().heldFrames, 0) << c.path;
  }
}

TEST_F(HoldButtonTest, AHoldThatOutlastsItsButtonLetsGoWhenItIsHiddenAndDoesNotClick) {
  gw::ScriptPlayer p = player(R"([{"holdButton": "/Canvas/Vanishing", "seconds": 2}])");
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
  // The script still takes its full 2 seconds although the button goes after 0.5; the tolerance is
  // a little over one frame of 1/60 s.
  EXPECT_NEAR(rt().clock().unscaledTime(), 2, 0.02);
  EXPECT_FALSE(control().held);
  // 0.5 s at 60 frames a second is 30 frames, give or take one for the frame in which the object
  // is hidden.
  EXPECT_NEAR(control().heldFrames, 30, 1);
  EXPECT_EQ(control().clicks, 0);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "/Canvas/Vanishing is no longer shown"));
}

TEST_F(HoldButtonTest, AHoldWhoseCheckNeverHoldsFailsAtItsTimeoutAndLetsGo) {
  // Nothing in the scene activates /Canvas/Hidden, so only the timeout can end this hold.
  gw::ScriptPlayer p = player(R"([{"holdButton": "/Canvas/Hold", "timeout": 1,
      "until": {"expect": "/Canvas/Hidden", "active": true}}])");
  play(p);
  EXPECT_TRUE(p.failed());
  EXPECT_EQ(p.error(),
            "step 1 of 1 (/steps/0, holdButton /Canvas/Hold until expect /Canvas/Hidden active): "
            "timed out after 1.0 s holding /Canvas/Hold: expected /Canvas/Hidden to be active, it "
            "is inactive");
  EXPECT_FALSE(control().held);
  EXPECT_FALSE(button("/Canvas/Hold").held());
  EXPECT_EQ(control().clicks, 0);
}

TEST_F(HoldButtonTest, StoppingAScriptLetsGoOfItsHeldButton) {
  gw::ScriptPlayer p = player(R"([{"holdButton": "/Canvas/Hold", "seconds": 5}])");
  // Ten frames are far short of the 5 seconds, or 300 frames, asked for, so the hold is still
  // going on when stop() is called. The player ticks before the frame runs, so its input is in
  // place for that frame's updates.
  for (int i = 0; i < 10; ++i) {
    p.tick(rt());
    rt().frame();
  }
  ASSERT_TRUE(control().held);
  p.stop(rt());
  // No frame runs between stop() and this check, so the release has to happen inside stop()
  // itself.
  EXPECT_FALSE(control().held);
  EXPECT_TRUE(p.stopped());
}

TEST_F(HoldButtonTest, AButtonHeldInARecordedSessionIsHeldAsLongInItsReplay) {
  // A finger holds Hold 20 frames and lifts on it (a click); then, while a second finger holds
  // Vanishing until it hides, holds Hold again and slides off it (no click).
  auto down = [&](const char* path) { ASSERT_TRUE(gw::UiInput::pointerDown(*scene().find(path))); };
  auto up = [&](const char* path) { ASSERT_TRUE(gw::UiInput::pointerUp(*scene().find(path))); };
  nlohmann::json script;
  int heldFrames = 0, clicks = 0;
  uint64_t played = 0;
  {
    gw::InputRecorder recorder(rt());
    rt().runFrames(5);
    down("/Canvas/Hold");
    rt().runFrames(20);
    up("/Canvas/Hold");
    // Lifting the pointer does not click by itself; the click is sent separately. This is the only
    // press sent, hence the single click expected below.
    ASSERT_TRUE(gw::UiInput::press(*scene().find("/Canvas/Hold")));
    rt().runFrames(3);
    down("/Canvas/Vanishing");
    down("/Canvas/Hold");
    rt().runFrames(10);
    up("/Canvas/Hold");
    rt().runFrames(30);
    up("/Canvas/Vanishing");
    rt().runFrames(2);
    heldFrames = control().heldFrames;
    clicks = control().clicks;
    // Taken straight after the last frame, before the scene is torn down, so that the replay has
    // to end in the same state to match it.
    played = gw::stateDigest(rt());
    script = recorder.script();
  }
  ASSERT_EQ(clicks, 1);
  // Both buttons drive the one control and Vanishing hides partway, so only the first hold's 20
  // frames are demanded here. The exact total is compared after the replay.
  ASSERT_GE(heldFrames, 20);
  EXPECT_NE(script.dump().find("holdButton"), std::string::npos) << script.dump();

  TearDown();
  SetUp();
  gw::ScriptPlayer p = player(script.at("steps").dump());
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
  EXPECT_EQ(control().heldFrames, heldFrames) << script.dump();
  EXPECT_EQ(control().clicks, clicks);
  EXPECT_FALSE(control().held);
  // Compared as text so that a mismatch prints both digests.
  EXPECT_EQ(gw::digestText(gw::stateDigest(rt())), gw::digestText(played));
}

TEST_F(HoldButtonTest, InputsOfOneFrameAfterAClickReplayInThatFrame) {
  nlohmann::json script;
  int heldFrames = 0;
  {
    gw::InputRecorder recorder(rt());
    rt().runFrames(3);
    // No frame runs between the click and the pointer going down, so the replay has to deliver
    // both in one frame; a slip of a frame could change the count.
    ASSERT_TRUE(gw::UiInput::press(*scene().find("/Canvas/Hold")));  // a click, then a finger down
    ASSERT_TRUE(gw::UiInput::pointerDown(*scene().find("/Canvas/Hold")));
    rt().runFrames(10);
    ASSERT_TRUE(gw::UiInput::pointerUp(*scene().find("/Canvas/Hold")));
    rt().runFrames(2);
    heldFrames = control().heldFrames;
    script = recorder.script();
  }
  TearDown();
  SetUp();
  gw::ScriptPlayer p = player(script.at("steps").dump());
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
  EXPECT_EQ(control().heldFrames, heldFrames) << script.dump();
}

TEST_F(HoldButtonTest, AButtonHeldUntilReleasedLetsTheNextStepsRunAndDoesNotClick) {
  // With "hold": true the step ends at once and the button stays down while later steps run. The 8
  // frames before the release are counted and the 12 after it are not, so both checks expect 8.
  gw::ScriptPlayer p = player(R"([
    {"holdButton": "/Canvas/Hold", "hold": true},
    {"frame": 8},
    {"expect": "/Control", "component": "AppTestHoldControl", "field": "heldFrames", "equals": 8},
    {"release": "/Canvas/Hold"},
    {"frame": 12},
    {"expect": "/Control", "component": "AppTestHoldControl", "field": "heldFrames", "equals": 8}
  ])");
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
  EXPECT_FALSE(button("/Canvas/Hold").held());
  EXPECT_EQ(control().clicks, 0);
}

TEST_F(HoldButtonTest, StoppingAScriptLetsGoOfAButtonHeldUntilReleased) {
  gw::ScriptPlayer p = player(R"([{"holdButton": "/Canvas/Hold", "hold": true}, {"frame": 3}])");
  play(p);
  EXPECT_TRUE(p.finished()) << p.error();
  // The script has finished, yet the button is still down: reaching the end does not release it,
  // and stop() does so even on a finished player.
  ASSERT_TRUE(control().held);
  p.stop(rt());
  EXPECT_FALSE(control().held);
  EXPECT_EQ(control().clicks, 0);
}

}  // namespace
