#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/script_player.h"
#include "app_test_components.h"
#include "app_test_json.h"
#include "platform/prefs.h"
#include "platform/sequence.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "support/runtime_fixture.h"

namespace {

using gw::test::AppTestSwitch;

// Activates its first child `delay` seconds after it starts.
class AppTestReveal : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<AppTestReveal>&) {}
  void start() override { startSequence(reveal()); }
  double delay = 2;

 private:
  gw::Task reveal() {
    co_await gw::wait(delay);
    gameObject().child(0).setActive(true);
  }
};
GW_REGISTER(AppTestReveal)

template <class V>
void setField(gw::Component& c, const char* name, V value) {
  const gw::FieldDesc* f = c.classInfo().type.findField(name);
  ASSERT_TRUE(f && f->type == &gw::typeOf<V>()) << name;
  *static_cast<V*>(f->access(gw::erase(c))) = value;
}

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
  hidden.setActive(false);
  s.createObject("Play", &hidden).addComponent<gw::Button>();
  auto& stick = s.createObject("Stick", &canvas).addComponent<gw::Joystick>();
  setField(stick, "joystickName", std::string("BaseController"));
}

class ScriptPlayerTest : public gw::test::RuntimeTest {
 protected:
  gw::ScriptPlayer player(const std::string& steps) {
    gw::script::ReadResult r =
        gw::script::parseScript(gw::test::jsonOf("{\"steps\": " + steps + "}"), "test.json");
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.errors.front().toString());
    return gw::ScriptPlayer(std::move(r.script));
  }
  // Ticks and frames until the script ends; the unscaled time it ended at.
  double play(gw::ScriptPlayer& p, int maxFrames = 100000) {
    for (int i = 0; i < maxFrames && p.tick(rt()); ++i)
      rt().frame();
    return rt().clock().unscaledTime();
  }
};

TEST_F(ScriptPlayerTest, APassingScriptTakesTheTimeItsWaitsAsk) {
  start(buildScene);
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
  double end = play(p);
  ASSERT_TRUE(p.finished()) << p.error();
  EXPECT_EQ(p.stepsDone(), 11u);
  // The reveal starts in the first frame and waits 2 s; then the call's frame and 1.5 s.
  EXPECT_NEAR(end, 1.0 / 60 + 2 + 1.0 / 60 + 1.5, 1e-6);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info,
                                "script step 4/11: call AppTestSwitch.ShowChild(1) on /Panel"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "script: done"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Info, "script passed (11 steps)"));
}

TEST_F(ScriptPlayerTest, WaitActiveFailsAtItsTimeout) {
  start(buildScene);
  gw::ScriptPlayer p = player(R"([{"waitActive": "/Panel/A", "timeout": 1.5}, {"log": "never"}])");
  double end = play(p);
  EXPECT_TRUE(p.failed());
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
      {R"({"drive": {"throttle": 1}, "seconds": 1})", "there is no active vehicle"},
      {R"({"walkTo": "/Panel"})", "there is no active on-foot character"},
  };
  start(buildScene);
  rt().prefs().setInt("coins", 3);
  for (const Case& c : cases) {
    rt().scenes().loadNow(0);
    gw::ScriptPlayer p = player(std::string("[") + c.step + "]");
    play(p);
    EXPECT_TRUE(p.failed()) << c.step;
    EXPECT_NE(p.error().find(c.reason), std::string::npos) << c.step << "\n" << p.error();
  }
}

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
  auto* stick = scene().find("/Canvas/Stick")->getComponent<gw::Joystick>();
  int held = 0;
  while (p.tick(rt())) {
    rt().frame();
    if (gw::readJoystick("BaseController").horizontal < 0) ++held;
  }
  EXPECT_TRUE(p.finished()) << p.error();
  EXPECT_EQ(held, 60);
  EXPECT_EQ(stick->horizontal(), 0);
  EXPECT_EQ(stick->vertical(), 0);
}

TEST_F(ScriptPlayerTest, RunnerStopsAtTheTimeLimitAndReportsTheScriptUnfinished) {
  start(buildScene);
  gw::ScriptPlayer p = player(R"([{"wait": 10}])");
  gw::RunReport r = gw::runFrames(rt(), &p, gw::RunUntil{2.0, true});
  EXPECT_EQ(r.frames, 120u);
  EXPECT_FALSE(r.scriptPassed);
  EXPECT_EQ(r.exitStatus(), 1);
  EXPECT_EQ(r.summary(),
            "summary: 120 frames, 2.0 s game time, 0 scene errors, script unfinished at step 1 of "
            "1 (/steps/0, wait 10 s)");
}

}  // namespace
