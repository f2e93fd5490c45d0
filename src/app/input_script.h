// Input scripts: a scripted player for headless runs, tests and the client's autoplay. This file
// defines the format and reads it; ScriptPlayer (script_player.h) plays it.
//
// A script is a JSON object {"steps": [STEP, ...]}. Each step is an object with exactly one action
// key, the action's own keys, and optionally "comment" (any text, ignored). Steps run in order;
// each starts when the previous one has ended. Times are seconds of unscaled game time, so a
// paused game (time scale 0) does not stop a wait or a timeout. Object paths are absolute
// ("/Canvas/Menu/Play") and are looked up in the active scene each time they are needed, so a
// step may wait across a scene switch.
//
//   {"wait": S}                                  let S seconds pass
//   {"waitActive": "/path", "timeout": S}        until the object is active in hierarchy
//   {"waitInactive": "/path", "timeout": S}      until it is absent or inactive in hierarchy
//                                                (timeout: 60 s when left out; fails then)
//   {"expect": "/path", "active": B, "text": "...", "enabled": {"Class": B, ...}}
//                                                checks the object now: it exists; active in
//                                                hierarchy or not; its label's text (the first
//                                                component with a "text" string field, such as
//                                                Text); whether its component of each class is
//                                                enabled. Each check is optional.
//   {"expect": "/path", "component": "Class", "field": "a.b", COMPARISON}
//                                                ... and a reflected field or read-only property
//                                                of its component of that class ("Transform":
//                                                the object's transform), followed into parts as
//                                                platform/inspect.h describes. COMPARISON is one
//                                                of  "equals": V  (any JSON value; enumerations
//                                                by name, references as paths or asset names),
//                                                "near": X, "tolerance": T,  "min": A and/or
//                                                "max": B (inclusive),  "contains": V (an element
//                                                of a list, or part of a text)
//   {"expect": "Service", "field": "a.b", COMPARISON}
//                                                the same for a runtime service, named by class
//                                                (no leading "/"): Ads (calls, topBanner,
//                                                interstitialShowing...), Vehicles (inputMode),
//                                                RenderSettings (qualityLevel, skybox...), Device,
//                                                Audio, Analytics (events: the names logged)
//     {"expect": "/Levels/Level0/Dumper/Body", "component": "Transform",
//      "field": "localEulerAngles.x", "near": 45, "tolerance": 1}
//     {"expect": "/LevelInterface/Hud/TimerPanel/TimerLabel", "component": "Text",
//      "field": "color", "equals": [1, 0, 0, 1]}
//     {"expect": "/Levels/Level0/Truck", "component": "AudioSource", "field": "clip",
//      "equals": "horn"}
//     {"expect": "/Levels/Level0/Truck", "component": "Animator", "field": "values.Tip.value",
//      "equals": true}
//     {"expect": "RenderSettings", "field": "skybox.floats._Rotation.value", "min": 3}
//     {"expect": "Ads", "field": "calls", "contains": "showInterstitial"}
//     {"expect": "Analytics", "field": "events", "contains": "Level No :3"}
//   {"waitUntil": {"expect": ...}, "timeout": S}  until the check (any expect step) holds
//                                                (timeout: 60 s when left out; fails then)
//     {"waitUntil": {"expect": "/Levels/Level0/Smoke", "component": "ParticleSystem",
//                    "field": "playing", "equals": true}, "timeout": 10}
//   {"never": {"expect": ...}, "for": S}         for S seconds the check must not hold; fails
//                                                the moment it does. The object must exist when
//                                                the step starts.
//     {"never": {"expect": "/LevelInterface/Panels/FailedPanel", "active": true}, "for": 5}
//   {"expectPref": "key", "int": N}              the preference store holds the integer N
//   {"expectPref": "key", "float": X}            ... or the float X (within 1e-4)
//   {"call": "Class.Operation", "on": "/path", "arg": V}
//                                                a test hook: calls a registered operation on
//                                                the object's component of that class; "arg"
//                                                as the operation takes (int, float, text, none)
//   {"press": "/path"}                           clicks a button as a player would
//   {"holdButton": "/path", "seconds": S | "frames": N | "until": {"expect": ...}, "timeout": S}
//                                                holds a button down as a finger does: pressed
//                                                (onPointerDown) when the step starts, refused
//                                                as a press is when the button is hidden or not
//                                                clickable; let go (onPointerUp) after S seconds,
//                                                N frames, or once the check holds (timeout: 60 s
//                                                when left out; fails then), and, as a finger
//                                                lifted on it, clicked if it is still shown.
//                                                Hidden while held, it is let go at once and the
//                                                step holds on to its end
//   {"holdButton": "/path", "hold": true}        pressed the same way, and held while the next
//                                                steps run, until a release step names it (or the
//                                                script ends); a release does not click, a
//                                                recorded session writes the click as a press
//     {"holdButton": "/Levels/Level6/Site/DigSite/Work/Controls/ExcavatorButtons/BoomDown",
//      "until": {"expect": "/Levels/Level6/Site/DigSite/sand1pick", "active": false},
//      "timeout": 4}
//   {"slider": "/path", "value": X}              sets a slider as a player would
//   {"scrollbar": "/path", "value": X}           sets a scrollbar (0..1)
//   {"joystick": "/path" | "Name", "x": H, "y": V, HOLD}
//                                                holds an on-screen joystick (by path, or by its
//                                                joystick name) at the axes (-1..1), then lets go
//   {"release": "/path" | "Name"}                lets go of a joystick or button held with
//                                                "hold": true
//   {"drive": {"throttle": T, "steer": S, "brake": B, "handbrake": bool}, HOLD}
//                                                holds the active vehicle's driving input, then
//                                                releases it (left-out inputs are 0)
//   {"walk": {"move": M, "strafe": S, "turn": T}, HOLD}
//                                                the same for the on-foot character's input
//                                                (-1..1; forward and right positive)
//     HOLD is how long: "seconds": S, or "frames": N (N frames run with the input held), or
//     "hold": true: set it and go on at once, holding it until a later step sets the same
//     input again (or, for a joystick, releases it); the end of the script lets go. Held driving
//     and walking input goes to the player's input router as a player's does, so where its
//     controls are hidden it is let go instead of failing the step (as a timed one does).
//     {"joystick": "BaseController", "x": 0, "y": 1, "frames": 30}
//     {"drive": {"throttle": 1}, "hold": true}
//   {"frame": N}                                 until N frames have run since the script's
//                                                first frame; a recorded session is written as
//                                                frame steps, each followed by the input that
//                                                reached the game before that frame:
//     {"frame": 120}, {"press": "/Canvas/Menu/Play"}, {"frame": 121},
//     {"drive": {"throttle": 0.5}, "hold": true}, {"frame": 300}
//   {"digest": true}                             prints the state digest (state_digest.h) with
//                                                the step's number
//   {"driveTo": "/path", "timeout": S, "radius": R}
//                                                steers the active vehicle to the object until
//                                                the vehicle is inside one of the object's
//                                                trigger colliders (or, when it has none, within
//                                                R metres of it, default 2); fails at the timeout.
//                                                A zone that switches itself off, hides or
//                                                destroys itself as the vehicle enters still
//                                                ends the step; one already off cannot be entered
//   {"walkTo": "/path", "timeout": S, "radius": R}
//                                                the same for the on-foot character
//   {"log": "text"}                              prints the text
//
// A step that acts on the game (call, press, holdButton, slider, scrollbar) lets one frame run
// before the next step starts, so the next step sees what the action caused, unless the next step
// is a frame step, which keeps the time itself; checks, logs, digests and releases take no frame.
// Every fault in a script (an unknown action or key, a value of the wrong kind, an unknown class
// or operation) is found when the script is read, each reported with its JSON pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/inspect.h"
#include "platform/reflect.h"
#include "platform/reflect_json.h"
#include "platform/scene_loader.h"

namespace gw::script {

inline constexpr double kDefaultTimeout = 60;
inline constexpr float kDefaultArrivalRadius = 2;

struct Wait {
  double seconds = 0;
};
struct WaitActive {
  std::string path;
  bool active = true;  // false: waitInactive
  double timeout = kDefaultTimeout;
};
// How a field check compares the value it reads.
struct Comparison {
  enum class Kind { Equals, Near, Range, Contains };
  Kind kind = Kind::Equals;
  ReflectedJson value;  // Equals, Contains
  double near = 0, tolerance = 0;
  std::optional<double> min, max;
};
struct FieldCheck {
  const ClassInfo* part = nullptr;  // of the object, or the service's class
  std::string field;                // as written
  inspect::Path path;
  Comparison comparison;
};
struct Expect {
  std::string path;                               // an object, or empty for a service
  const inspect::ServiceInfo* service = nullptr;  // set for a service
  std::optional<bool> active;
  std::optional<std::string> text;
  std::vector<std::pair<const ClassInfo*, bool>> enabled;
  std::optional<FieldCheck> field;
  std::string describe;  // "expect /Panel active"
};
struct WaitUntil {
  Expect check;
  double timeout = kDefaultTimeout;
};
struct Never {
  Expect check;
  double seconds = 0;
};
struct ExpectPref {
  std::string key;
  std::variant<int32_t, float> value;
};
struct Call {
  std::string path;
  const ClassInfo* cls = nullptr;
  const Operation* op = nullptr;
  OpArg arg;
};
struct Press {
  std::string path;
};
struct SetValue {
  std::string path;
  float value = 0;
  bool scrollbar = false;  // false: a slider
};
// How long a hold step holds its input.
struct HoldFor {
  double seconds = 0;
  std::optional<uint64_t> frames;  // counted in frames instead
  bool untilChanged = false;       // "hold": true
};
struct HoldButton {
  std::string path;
  HoldFor hold;  // seconds, frames or until released, unless `until` is given
  std::optional<Expect> until;
  double timeout = kDefaultTimeout;  // for `until`
};
struct HoldJoystick {
  std::string target;  // a path (starts with '/') or a joystick name
  float x = 0, y = 0;
  HoldFor hold;
};
struct Release {  // a joystick, or a button held with "hold": true
  std::string target;
};
struct Drive {
  float throttle = 0, steer = 0, brake = 0;
  bool handbrake = false;
  HoldFor hold;
};
struct Walk {
  float move = 0, strafe = 0, turn = 0;
  HoldFor hold;
};
struct Frame {
  uint64_t frame = 0;
};
struct Digest {};
struct GoTo {
  std::string path;
  bool walk = false;  // false: drive the active vehicle
  double timeout = kDefaultTimeout;
  float radius = kDefaultArrivalRadius;
};
struct Print {
  std::string text;
};

using Action =
    std::variant<Wait, WaitActive, Expect, WaitUntil, Never, ExpectPref, Call, Press, HoldButton,
                 SetValue, HoldJoystick, Release, Drive, Walk, GoTo, Print, Frame, Digest>;

struct Step {
  std::string pointer;   // "/steps/3", for messages
  std::string describe;  // "press /Canvas/Menu/Play"
  Action action;
};

struct Script {
  std::vector<Step> steps;
};

struct ReadResult {
  Script script;
  std::vector<LoadError> errors;  // the script is unusable unless this is empty
  bool ok() const { return errors.empty(); }
};

LoadError makeError(std::string file, std::string pointer, std::string message);
// Numbers and ranges as step descriptions and messages show them: "45", "from 1.5 to 2.5".
std::string numberText(double d);
std::string rangeText(const Comparison& c);
// A key as a JSON pointer step: "~" becomes "~0" and "/" becomes "~1".
std::string escapeKey(const std::string& key);

// A step list at `pointer` of a document (a script's "/steps", say); `file` names the document
// in errors.
ReadResult parseSteps(const nlohmann::json& steps, const std::string& file,
                      const std::string& pointer);
// A whole script document: {"steps": [...]} and nothing else.
ReadResult parseScript(const nlohmann::json& doc, const std::string& file);
std::vector<LoadError> validateScript(const nlohmann::json& doc, const std::string& file = "");

}  // namespace gw::script
