/*
 * Checks how JSON text becomes script steps, and which faults come back when it cannot. Nothing is
 * played and no scene exists, so an object path in these scripts need not lead anywhere, but
 * component classes, operations, fields and services are resolved while reading. Good scripts are
 * parsed and their typed actions inspected; bad ones go through faults(), which turns the errors
 * into text to be compared whole. The last test steps down to the JSON file reader and gives it
 * real files that break its limits.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app_test_components.h"
#include "app_test_json.h"

namespace {

using nlohmann::json;

// Gives each fault as "file:pointer: message", in the order the validator reports them, under the
// fixed file name s.json. An empty result means the script is accepted.
std::vector<std::string> faults(const std::string& text) {
  std::vector<std::string> out;
  for (const gw::LoadError& e : gw::script::validateScript(gw::test::jsonOf(text), "s.json")) {
    out.push_back(e.toString());
  }
  return out;
}

// One script with a step for each of 16 forms; the assertions below pick steps by index, so a step
// added in the middle shifts them.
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
  // The streamed part is evaluated only when the assertion fails, so front() is not called on an
  // empty error list.
  ASSERT_TRUE(r.ok()) << r.errors.front().toString();
  // Stops the test here if the count is off, because the lines below index into the list.
  ASSERT_EQ(r.script.steps.size(), 16u);
  const auto& steps = r.script.steps;
  // std::get throws when a step holds another kind of action, so each of these lines also checks
  // which kind was read.
  EXPECT_EQ(std::get<gw::script::Wait>(steps[0].action).seconds, 1.5);
  EXPECT_EQ(std::get<gw::script::WaitActive>(steps[1].action).timeout, 5);
  // "waitInactive" has no type of its own: it is read as a WaitActive with active set to false.
  // This step gives no timeout, so it gets the default one.
  EXPECT_FALSE(std::get<gw::script::WaitActive>(steps[2].action).active);
  EXPECT_EQ(std::get<gw::script::WaitActive>(steps[2].action).timeout, gw::script::kDefaultTimeout);
  const auto& call = std::get<gw::script::Call>(steps[6].action);
  // The text "AppTestSwitch.ShowChild" has already been resolved to the registered operation at
  // this point, and the argument 2 sits in the integer slot that the operation takes.
  EXPECT_EQ(call.op->name, "ShowChild");
  EXPECT_EQ(call.arg.i, 2);
  const auto& drive = std::get<gw::script::Drive>(steps[12].action);
  EXPECT_EQ(drive.throttle, 1);
  // -0.5 has an exact binary form, so comparing the float for equality is sound here.
  EXPECT_EQ(drive.steer, -0.5f);
  EXPECT_TRUE(drive.handbrake);
  // A "walkTo" step is read into GoTo, with the distance at which it counts as arrived in radius.
  EXPECT_EQ(std::get<gw::script::GoTo>(steps[14].action).radius, 1);
  // The pointer is the step's place in the document, counted from 0, so the ninth step is
  // /steps/8. The description on the next line is the readable form of the same step.
  EXPECT_EQ(steps[8].pointer, "/steps/8");
  EXPECT_EQ(steps[8].describe, "press /Canvas/Menu/Play");
}

TEST(InputScript, FaultsAreFoundWhenReadWithTheirPointers) {
  struct Case {
    // A whole document, not just a step, since the first cases get the outer object itself wrong.
    const char* script;
    // The full list in order. A fault too many, one too few or two swapped fail the case.
    std::vector<std::string> faults;
  };
  // Reading goes on after a fault, so one script can report several: six bad holdButton steps give
  // six faults, and the misspelt "presss" gives two, for the missing action and for the unknown
  // key. Faults within an object follow the sorted order of its keys, because the JSON library
  // keeps objects sorted: AppTestSwitch is reported before NoSuchClass although it is written
  // after it. A fault about a key points at that key, while a missing choice between keys points
  // at the step. In a pointer a slash inside a key is written ~1, so "a/b" becomes a~1b.
  const std::vector<Case> cases = {
      {R"([])", {"s.json: a script is an object {\"steps\": [...]}"}},
      {R"({"step": []})",
       {"s.json:/step: unknown script key \"step\"", "s.json: a script needs \"steps\""}},
      {R"({"steps": {}})", {"s.json:/steps: expected a list of steps"}},
      {R"({"steps": [3]})", {"s.json:/steps/0: a step is an object such as {\"wait\": 1}"}},
      {R"({"steps": [{"wait": 1}, {"presss": "/A"}]})",
       {"s.json:/steps/1: a step needs one action: call, digest, drive, driveTo, expect, "
        "expectPref, frame, holdButton, joystick, log, never, press, release, scrollbar, slider, "
        "wait, waitActive, waitInactive, waitUntil, walk, walkTo",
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
      {R"({"steps": [{"call": "ChaseCamera.SetTpsDistance", "on": "/A", "arg": -1e39}]})",
       {"s.json:/steps/0/arg: ChaseCamera.SetTpsDistance takes a number \"arg\" within float "
        "range"}},
      {R"({"steps": [{"call": "AppTestSwitch.ShowChild", "on": "/A", "arg": "two"}]})",
       {"s.json:/steps/0/arg: AppTestSwitch.ShowChild takes a whole number \"arg\""}},
      {R"({"steps": [{"call": "AppTestSwitch.ShowChild", "on": "/A"}]})",
       {"s.json:/steps/0/call: AppTestSwitch.ShowChild takes a whole number \"arg\""}},
      {R"({"steps": [{"slider": "/S"}]})", {"s.json:/steps/0/slider: needs \"value\""}},
      {R"({"steps": [{"scrollbar": "/S", "value": 2}]})",
       {"s.json:/steps/0/value: expected a number from 0 to 1"}},
      {R"({"steps": [{"joystick": "Base", "x": 2}]})",
       {"s.json:/steps/0/x: expected a number from -1 to 1",
        "s.json:/steps/0: needs one of \"seconds\", \"frames\" and \"hold\": true"}},
      {R"({"steps": [{"holdButton": "/B"}, {"holdButton": "/B", "seconds": 1, "frames": 2},
                     {"holdButton": "/B", "seconds": 1, "timeout": 2},
                     {"holdButton": "/B", "until": {"expect": "/A", "activ": true}},
                     {"holdButton": "/B", "hold": false},
                     {"holdButton": "/B", "hold": true, "timeout": 2}]})",
       {"s.json:/steps/0: needs one of \"seconds\", \"frames\", \"hold\": true and \"until\": a "
        "check",
        "s.json:/steps/1: needs one of \"seconds\", \"frames\", \"hold\": true and \"until\": a "
        "check",
        "s.json:/steps/2/timeout: goes with \"until\"",
        "s.json:/steps/3/until/activ: unknown key \"activ\" for a check",
        "s.json:/steps/4/hold: expected true (or \"seconds\" or \"frames\")",
        "s.json:/steps/5/timeout: goes with \"until\""}},
      {R"({"steps": [{"joystick": "Base", "x": 1, "frames": 1.5}]})",
       {"s.json:/steps/0/frames: expected a whole number of frames"}},
      {R"({"steps": [{"drive": {"throttle": 1}, "seconds": 1, "frames": 60}]})",
       {"s.json:/steps/0: needs one of \"seconds\", \"frames\" and \"hold\": true"}},
      {R"({"steps": [{"drive": {"throttle": 1}, "hold": false}]})",
       {"s.json:/steps/0/hold: expected true (or \"seconds\" or \"frames\")"}},
      {R"({"steps": [{"walk": {"move": 2, "jump": 1}, "hold": true}]})",
       {"s.json:/steps/0/walk/jump: unknown input \"jump\"",
        "s.json:/steps/0/walk/move: expected a number from -1 to 1"}},
      {R"({"steps": [{"frame": -1}, {"frame": 2.5}, {"digest": false}, {"release": ""}]})",
       {"s.json:/steps/0/frame: expected a whole number of frames",
        "s.json:/steps/1/frame: expected a whole number of frames",
        "s.json:/steps/2/digest: expected true",
        "s.json:/steps/3/release: expected a path or a joystick name"}},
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
  // The script text is printed with a mismatch, since the cases have no names of their own.
  for (const Case& c : cases)
    EXPECT_EQ(faults(c.script), c.faults) << c.script;
}

// Covers the comparisons equals, near, min with max, and contains, first in plain "expect" steps
// and then inside "waitUntil" and "never", which wrap the same kind of check.
TEST(InputScript, ReadsFieldChecksAndTheStepsThatWatchThem) {
  gw::script::ReadResult r = gw::script::parseScript(gw::test::jsonOf(R"({"steps": [
    {"expect": "/Body", "component": "Transform", "field": "localEulerAngles.x", "near": 45,
     "tolerance": 1},
    {"expect": "/Clock", "component": "Text", "field": "color", "equals": [1, 0, 0, 1]},
    {"expect": "Ads", "field": "calls.count", "min": 1, "max": 2},
    {"expect": "Ads", "field": "calls", "contains": "showInterstitial"},
    {"waitUntil": {"expect": "/Smoke", "active": true, "component": "ParticleSystem",
                   "field": "playing", "equals": true}, "timeout": 10},
    {"never": {"expect": "/Failed", "active": true}, "for": 5}
  ]})"),
                                                     "s.json");
  ASSERT_TRUE(r.ok()) << r.errors.front().toString();
  const auto& steps = r.script.steps;
  ASSERT_EQ(steps.size(), 6u);
  const auto& tilt = std::get<gw::script::Expect>(steps[0].action);
  // Has to hold before the lines below reach through field; a check on "active" alone has none.
  ASSERT_TRUE(tilt.field);
  // The component name is resolved to its registered class during reading, so a misspelt class is
  // a fault before anything is played.
  EXPECT_EQ(tilt.field->part->name, "Transform");
  EXPECT_EQ(tilt.field->comparison.kind, gw::script::Comparison::Kind::Near);
  // near and tolerance belong together: 45 with a tolerance of 1 accepts values from 44 to 46.
  EXPECT_EQ(tilt.field->comparison.near, 45);
  EXPECT_EQ(tilt.field->comparison.tolerance, 1);
  const auto& calls = std::get<gw::script::Expect>(steps[2].action);
  // A name without a leading slash, such as "Ads", means a service and not an object, so the path
  // stays empty and service is set instead.
  EXPECT_TRUE(calls.path.empty());
  ASSERT_TRUE(calls.service);
  EXPECT_EQ(calls.field->comparison.min, 1);
  EXPECT_EQ(std::get<gw::script::WaitUntil>(steps[4].action).timeout, 10);
  // The "for" of a never step lands in seconds: how long the check must stay untrue.
  EXPECT_EQ(std::get<gw::script::Never>(steps[5].action).seconds, 5);
  // One line for each step, in order. They fix how each comparison is worded: near as "45 +- 1",
  // min with max as "from 1 to 2", and a list value as compact JSON. Failure messages of the
  // script player quote this text, so a change of wording shows there as well.
  const std::vector<std::string> described = {
      "expect /Body Transform.localEulerAngles.x near 45 +- 1",
      "expect /Clock Text.color = [1,0,0,1]",
      "expect Ads.calls.count from 1 to 2",
      "expect Ads.calls contains \"showInterstitial\"",
      "waitUntil expect /Smoke active ParticleSystem.playing = true",
      "never expect /Failed active for 5 s",
  };
  // The count of 6 asserted above keeps this index within the list of descriptions.
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(steps[i].describe, described[i]);
}

TEST(InputScript, FieldCheckFaultsAreFoundWhenRead) {
  struct Case {
    // A single step; the loop below wraps it into a script.
    const char* step;
    // Written without the file name, which the loop puts in front.
    std::vector<std::string> faults;
  };
  // A field path is followed part by part against the registered types, so the message names the
  // part that fails: position has x, y and z but no w, and position.x is a number that cannot be
  // divided further. The value to compare with is checked against the type at the end of the path,
  // so the text "far" is refused for a number and 1 is refused for a true-or-false field. Lists
  // take an index or count as the next part, and a range with min 3 and max 1 is a fault in
  // itself.
  const std::vector<Case> cases = {
      {R"({"expect": "/A", "field": "x"})",
       {"/steps/0/field: needs \"component\": the class the field belongs to"}},
      {R"({"expect": "/A", "component": "Nope", "field": "x", "equals": 1})",
       {"/steps/0/component: unknown component class \"Nope\""}},
      {R"({"expect": "/A", "component": "Transform", "field": "spin", "equals": 1})",
       {"/steps/0/field: Transform has no field or property \"spin\""}},
      {R"({"expect": "/A", "component": "Transform", "field": "position.w", "equals": 1})",
       {"/steps/0/field: \"position\" has the parts x, y, z, not \"w\""}},
      {R"({"expect": "/A", "component": "Transform", "field": "position.x.y", "equals": 1})",
       {"/steps/0/field: \"position.x\" is a number and has no parts"}},
      {R"({"expect": "/A", "component": "Text", "field": "text.size", "equals": 1})",
       {"/steps/0/field: \"text\" is a text and has no parts"}},
      {R"({"expect": "/A", "component": "Transform", "field": "position.x"})",
       {"/steps/0/field: needs one comparison: \"equals\", \"near\" with \"tolerance\", "
        "\"min\"/\"max\", or \"contains\""}},
      {R"({"expect": "/A", "component": "Transform", "field": "position.x", "near": 1})",
       {"/steps/0/near: needs \"tolerance\": how far the value may be from it"}},
      {R"({"expect": "/A", "component": "Transform", "field": "position.x", "equals": "far"})",
       {"/steps/0/equals: expected a number, as position.x is"}},
      {R"({"expect": "/A", "component": "Text", "field": "text", "near": 1, "tolerance": 1})",
       {"/steps/0/near: text is a text, not a number"}},
      {R"({"expect": "/A", "component": "Text", "field": "color", "contains": 1})",
       {"/steps/0/contains: color is a value, not a list or a text"}},
      {R"({"expect": "/A", "min": 1})", {"/steps/0/min: needs \"field\": what to compare"}},
      {R"({"expect": "/A", "active": true, "component": "Transform"})",
       {"/steps/0/component: needs \"field\": what to read of it"}},
      {R"({"expect": "Nowhere", "field": "x", "equals": 1})",
       {"/steps/0/expect: unknown service \"Nowhere\""}},
      {R"({"expect": "Ads", "active": true, "field": "topBanner", "equals": true})",
       {"/steps/0/active: a service has no active state"}},
      {R"({"expect": "Ads", "field": "topBanner", "equals": 1})",
       {"/steps/0/equals: expected true or false, as topBanner is"}},
      {R"({"expect": "Ads", "field": "calls.first", "equals": 1})",
       {"/steps/0/field: \"first\" is no index of list of AdCall: expected 0, 1, ... or count"}},
      {R"({"expect": "Ads"})", {"/steps/0/expect: needs \"field\": what to read of the service"}},
      {R"({"expect": "RenderSettings", "field": "qualityLevel", "min": 3, "max": 1})",
       {"/steps/0/max: expected \"max\" >= \"min\""}},
      {R"({"waitUntil": "/A"})",
       {"/steps/0/waitUntil: expected a check such as {\"expect\": \"/Panel\", \"active\": "
        "true}"}},
      {R"({"waitUntil": {"expect": "/A", "activ": true}})",
       {"/steps/0/waitUntil/activ: unknown key \"activ\" for a check"}},
      {R"({"never": {"expect": "/A", "active": true}})", {"/steps/0: needs \"for\" (seconds)"}},
  };
  for (const Case& c : cases) {
    // "/steps/0/min: ..." becomes "s.json:/steps/0/min: ...", the form that faults() returns.
    std::vector<std::string> want;
    for (const std::string& f : c.faults)
      want.push_back("s.json:" + f);
    // The step is the only one in its script, which is why the expected pointers begin with
    // /steps/0.
    EXPECT_EQ(faults(std::string(R"({"steps": [)") + c.step + "]}"), want) << c.step;
  }
}

// One bad step among three empties the whole list, so the two good steps around it cannot be
// played on their own.
TEST(InputScript, AScriptWithFaultsHasNoSteps) {
  gw::script::ReadResult r = gw::script::parseScript(
      gw::test::jsonOf(R"({"steps": [{"wait": 1}, {"wait": "x"}, {"log": "a"}]})"), "s.json");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.script.steps.empty());
}

}  // namespace

namespace {

// What a person may hand the game as a script: each is one fault at its value, never a crash.
TEST(InputScript, AFileBeyondWhatTheReadersTakeIsOneFault) {
  struct Case {
    const char* name;
    // A std::string and not a literal, because the nested case is built at run time from 200000
    // brackets.
    std::string text;
    std::string pointer;
    const char* message;
  };
  // The place where the nesting limit is hit. "/steps/0/value" has 3 parts and the loop adds 997,
  // which makes 1000; the document itself is the first level, so the list at this pointer is level
  // 1001, the first one beyond the limit of 1000.
  std::string deepPointer = "/steps/0/value";
  for (int i = 0; i < 997; ++i)
    deepPointer += "/0";
  // A double ends near 1.8e308, so 1e999 and -1e400 do not fit. Lines and columns count from 1 and
  // point at the number's first character, the minus sign included: in the second case two spaces,
  // the brace, the key, the colon and a space fill columns 1 to 11, and the number starts at 12.
  const Case cases[] = {
      {"a number beyond a double", R"({"steps": [{"wait": 1e999}]})", "/steps/0/wait",
       "number out of range at line 1, column 21: 1e999"},
      {"a negative one", "{\"steps\": [\n  {\"wait\": -1e400}]}", "/steps/0/wait",
       "number out of range at line 2, column 12: -1e400"},
      {"nesting deeper than the step printer walks",
       R"({"steps": [{"slider": "/A", "value": )" + std::string(100000, '[') +
           std::string(100000, ']') + "}]}",
       deepPointer, "nested more than 1000 levels deep"},
  };
  // The process id keeps test runs that share a temporary directory from writing to the same file.
  const std::string file = ::testing::TempDir() + "gw-script-" + std::to_string(::getpid());
  for (const Case& c : cases) {
    // Adds the case's name to the failures in this round, which would otherwise all show the same
    // lines.
    SCOPED_TRACE(c.name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read back. Opening it also empties the file, so nothing of the previous case
    // remains.
    std::ofstream(file) << c.text;
    std::vector<gw::LoadError> errors;
    auto doc = gw::readJsonFile(file, errors);
    // A file with a fault gives no document at all, not a partly read one.
    EXPECT_FALSE(doc);
    // Exactly one error, although 100000 levels lie far beyond the limit: reading stops at the
    // first. It also guards the errors[0] accesses below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, file);
    EXPECT_EQ(errors[0].pointer, c.pointer);
    // Only a part of the message is compared, so the reader may put more words around it.
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].toString();
  }
  std::remove(file.c_str());
}

}  // namespace
