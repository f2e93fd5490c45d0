#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app_test_components.h"
#include "app_test_json.h"

namespace {

using nlohmann::json;

std::vector<std::string> faults(const char* text) {
  std::vector<std::string> out;
  for (const gw::LoadError& e : gw::script::validateScript(gw::test::jsonOf(text), "s.json")) {
    out.push_back(e.toString());
  }
  return out;
}

TEST(InputScript, ReadsEveryAction) {
  gw::script::ReadResult r = gw::script::parseScript(gw::test::jsonOf(R"({"steps": [
    {"wait": 1.5, "comment": "let the splash pass"},
    {"waitActive": "/Canvas/Menu", "timeout": 5},
    {"waitInactive": "/Canvas/Loading"},
    {"expect": "/Canvas/Menu/Title", "active": true, "text": "Groundworks",
     "enabled": {"AppTestSwitch": false}},
    {"expectPref": "roadConstructionModePlayedLevels", "int": 1},
    {"expectPref": "volume", "float": 0.5},
    {"call": "AppTestSwitch.ShowChild", "on": "/Panel", "arg": 2},
    {"call": "AppTestSwitch.Hide", "on": "/Panel"},
    {"press": "/Canvas/Menu/Play"},
    {"slider": "/Canvas/Volume", "value": 0.25},
    {"scrollbar": "/Canvas/List", "value": 1},
    {"joystick": "BaseController", "x": -1, "y": 0.5, "seconds": 2},
    {"drive": {"throttle": 1, "steer": -0.5, "handbrake": true}, "seconds": 3},
    {"driveTo": "/Level0/Zones/Park", "timeout": 60},
    {"walkTo": "/Level0/Door", "radius": 1},
    {"log": "done"}
  ]})"),
                                                     "s.json");
  ASSERT_TRUE(r.ok()) << r.errors.front().toString();
  ASSERT_EQ(r.script.steps.size(), 16u);
  const auto& steps = r.script.steps;
  EXPECT_EQ(std::get<gw::script::Wait>(steps[0].action).seconds, 1.5);
  EXPECT_EQ(std::get<gw::script::WaitActive>(steps[1].action).timeout, 5);
  EXPECT_FALSE(std::get<gw::script::WaitActive>(steps[2].action).active);
  EXPECT_EQ(std::get<gw::script::WaitActive>(steps[2].action).timeout, gw::script::kDefaultTimeout);
  const auto& call = std::get<gw::script::Call>(steps[6].action);
  EXPECT_EQ(call.op->name, "ShowChild");
  EXPECT_EQ(call.arg.i, 2);
  const auto& drive = std::get<gw::script::Drive>(steps[12].action);
  EXPECT_EQ(drive.throttle, 1);
  EXPECT_EQ(drive.steer, -0.5f);
  EXPECT_TRUE(drive.handbrake);
  EXPECT_EQ(std::get<gw::script::GoTo>(steps[14].action).radius, 1);
  EXPECT_EQ(steps[8].pointer, "/steps/8");
  EXPECT_EQ(steps[8].describe, "press /Canvas/Menu/Play");
}

TEST(InputScript, FaultsAreFoundWhenReadWithTheirPointers) {
  struct Case {
    const char* script;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {R"([])", {"s.json: a script is an object {\"steps\": [...]}"}},
      {R"({"step": []})",
       {"s.json:/step: unknown script key \"step\"", "s.json: a script needs \"steps\""}},
      {R"({"steps": {}})", {"s.json:/steps: expected a list of steps"}},
      {R"({"steps": [3]})", {"s.json:/steps/0: a step is an object such as {\"wait\": 1}"}},
      {R"({"steps": [{"wait": 1}, {"presss": "/A"}]})",
       {"s.json:/steps/1: a step needs one action: call, drive, driveTo, expect, expectPref, "
        "joystick, log, press, scrollbar, slider, wait, waitActive, waitInactive, walkTo",
        "s.json:/steps/1/presss: unknown step key \"presss\""}},
      {R"({"steps": [{"wait": 1, "press": "/A"}]})",
       {"s.json:/steps/0: a step has one action, found \"press\" and \"wait\""}},
      {R"({"steps": [{"press": "/A", "timeout": 3}]})",
       {"s.json:/steps/0/timeout: unknown key \"timeout\" for a press step"}},
      {R"({"steps": [{"wait": "soon"}]})", {"s.json:/steps/0/wait: expected a number of seconds"}},
      {R"({"steps": [{"wait": -1}]})", {"s.json:/steps/0/wait: expected a number of seconds"}},
      {R"({"steps": [{"waitActive": "/A", "timeout": 0}]})",
       {"s.json:/steps/0/timeout: expected a number of seconds"}},
      {R"({"steps": [{"waitActive": 4}]})",
       {"s.json:/steps/0/waitActive: expected an object path such as \"/Canvas/Panel\""}},
      {R"({"steps": [{"expect": "/A", "active": "yes"}]})",
       {"s.json:/steps/0/active: expected true or false"}},
      {R"({"steps": [{"expect": "/A", "enabled": {"NoSuchClass": true, "AppTestSwitch": 1}}]})",
       {"s.json:/steps/0/enabled/AppTestSwitch: expected true or false",
        "s.json:/steps/0/enabled/NoSuchClass: unknown component class \"NoSuchClass\""}},
      {R"({"steps": [{"expectPref": "k"}]})",
       {"s.json:/steps/0/expectPref: needs exactly one of \"int\" or \"float\""}},
      {R"({"steps": [{"expectPref": "k", "int": 1.5}]})",
       {"s.json:/steps/0/int: expected a whole number"}},
      {R"({"steps": [{"call": "AppTestSwitch", "on": "/A"}]})",
       {"s.json:/steps/0/call: expected \"Class.Operation\", got \"AppTestSwitch\""}},
      {R"({"steps": [{"call": "Nope.Go", "on": "/A"}]})",
       {"s.json:/steps/0/call: unknown component class \"Nope\""}},
      {R"({"steps": [{"call": "AppTestSwitch.Fly", "on": "/A"}]})",
       {"s.json:/steps/0/call: AppTestSwitch has no operation \"Fly\""}},
      {R"({"steps": [{"call": "AppTestSwitch.Hide"}]})",
       {"s.json:/steps/0/call: needs \"on\": the path of the object whose component is called"}},
      {R"({"steps": [{"call": "AppTestSwitch.Hide", "on": "/A", "arg": 1}]})",
       {"s.json:/steps/0/arg: AppTestSwitch.Hide takes no argument"}},
      {R"({"steps": [{"call": "AppTestSwitch.ShowChild", "on": "/A", "arg": "two"}]})",
       {"s.json:/steps/0/arg: AppTestSwitch.ShowChild takes a whole number \"arg\""}},
      {R"({"steps": [{"call": "AppTestSwitch.ShowChild", "on": "/A"}]})",
       {"s.json:/steps/0/call: AppTestSwitch.ShowChild takes a whole number \"arg\""}},
      {R"({"steps": [{"slider": "/S"}]})", {"s.json:/steps/0/slider: needs \"value\""}},
      {R"({"steps": [{"scrollbar": "/S", "value": 2}]})",
       {"s.json:/steps/0/value: expected a number from 0 to 1"}},
      {R"({"steps": [{"joystick": "Base", "x": 2}]})",
       {"s.json:/steps/0/x: expected a number from -1 to 1",
        "s.json:/steps/0: needs \"seconds\" (seconds)"}},
      {R"({"steps": [{"drive": {"throttle": 1, "gas": 1}, "seconds": 1}]})",
       {"s.json:/steps/0/drive/gas: unknown driving input \"gas\": expected throttle, steer, "
        "brake, handbrake"}},
      {R"({"steps": [{"drive": {"brake": -1, "handbrake": 1}, "seconds": 1}]})",
       {"s.json:/steps/0/drive/brake: expected a number from 0 to 1",
        "s.json:/steps/0/drive/handbrake: expected true or false"}},
      {R"({"steps": [{"driveTo": "/Zone", "radius": 0}]})",
       {"s.json:/steps/0/radius: expected a distance more than 0"}},
      {R"({"steps": [{"log": "a", "comment": 3}]})", {"s.json:/steps/0/comment: expected text"}},
      {R"({"steps": [{"press": "/A", "a/b": 1}]})",
       {"s.json:/steps/0/a~1b: unknown key \"a/b\" for a press step"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(faults(c.script), c.faults) << c.script;
}

TEST(InputScript, AScriptWithFaultsHasNoSteps) {
  gw::script::ReadResult r = gw::script::parseScript(
      gw::test::jsonOf(R"({"steps": [{"wait": 1}, {"wait": "x"}, {"log": "a"}]})"), "s.json");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.script.steps.empty());
}

}  // namespace
