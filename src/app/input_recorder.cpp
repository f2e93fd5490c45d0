/*
 * Turns the input calls the game receives into the steps of a JSON script. Each handler first
 * calls follow, which drops held state after a scene switch, then compares the input with what is
 * held, and passes a new one to add, which puts a frame step before it where needed. script closes
 * the list with the frames run since, and write saves that.
 */
#include "app/input_recorder.h"

#include "app/output_file.h"
#include "platform/object.h"
#include "platform/reflect_json.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/vehicles/player_input.h"

namespace gw {
namespace {

using nlohmann::json;

// Storing the float directly would widen it to double, and 0.1f would be written as
// 0.10000000149011612; the number is taken from floatToJson's text instead.
json number(float f) {
  return json::parse(floatToJson(f).dump());
}

bool same(const DriveInput& a, const DriveInput& b) {
  return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer &&
         a.handbrake == b.handbrake;
}

bool same(const FootInput& a, const FootInput& b) {
  return a.move == b.move && a.strafe == b.strafe && a.turn == b.turn;
}

}  // namespace

InputRecorder::InputRecorder(Runtime& rt)
    : rt_(rt), startFrame_(rt.clock().frameCount()), switches_(rt.scenes().switches()) {
  rt_.service<PlayerInput>().setListener(this);
}

InputRecorder::~InputRecorder() {
  PlayerInput& input = rt_.service<PlayerInput>();
  // Another listener may have been set since; it must stay in place.
  if (input.listener() == this) input.setListener(nullptr);
}

uint64_t InputRecorder::frame() const {
  return rt_.clock().frameCount() - startFrame_;
}

// Has to run before a handler compares with the held values, or an input equal to one from the
// previous scene would be left out.
void InputRecorder::follow() {
  if (rt_.scenes().switches() == switches_) return;
  switches_ = rt_.scenes().switches();
  sticks_.clear();
  values_.clear();
  drive_ = {};
  foot_ = {};
}

// Two presses at frame 5 give frame 5, press, frame 5, press; two stick moves there share one
// frame step.
void InputRecorder::add(json step) {
  const uint64_t now = frame();
  // A press or a value set lets a frame run before the next step unless a frame step follows,
  // so a later input of the same frame gets the frame step again.
  if (lastFrame_ != now || lastActs_) steps_.push_back({{"frame", now}});
  lastFrame_ = now;
  lastActs_ = step.contains("press") || step.contains("slider") || step.contains("scrollbar");
  steps_.push_back(std::move(step));
}

json InputRecorder::script() const {
  // A copy, so recording can go on afterwards. With nothing recorded lastFrame_ is empty, which
  // differs from any count, so a frame step is written even at 0.
  json steps = steps_;
  if (lastFrame_ != frame()) steps.push_back({{"frame", frame()}});
  return {{"comment", "a recorded session: replay it headless from the same start"},
          {"steps", std::move(steps)}};
}

bool InputRecorder::write(const std::filesystem::path& file, std::string& error) const {
  return writeFileWhole(file, script().dump(1) + "\n", error);
}

void InputRecorder::pressed(GameObject& button) {
  follow();
  add({{"press", button.path()}});
}

void InputRecorder::buttonHeld(GameObject& button) {
  auto* b = button.getComponent<Button>();
  if (!b || !b->actsWhileHeld()) return;  // the click it may end in says it all
  follow();
  add({{"holdButton", button.path()}, {"hold", true}});
}

void InputRecorder::buttonReleased(GameObject& button) {
  auto* b = button.getComponent<Button>();
  if (!b || !b->actsWhileHeld()) return;
  follow();
  add({{"release", button.path()}});
}

void InputRecorder::valueSet(GameObject& widget, float value, bool scrollbar) {
  follow();
  const std::string path = widget.path();
  auto held = values_.find(path);
  if (held != values_.end() && held->second == value) return;
  values_[path] = value;
  add({{scrollbar ? "scrollbar" : "slider", path}, {"value", number(value)}});
}

void InputRecorder::joystickHeld(GameObject& stick, float horizontal, float vertical) {
  follow();
  const std::string path = stick.path();
  auto held = sticks_.find(path);
  if (held != sticks_.end() && held->second == std::pair{horizontal, vertical}) return;
  sticks_[path] = {horizontal, vertical};
  add({{"joystick", path}, {"x", number(horizontal)}, {"y", number(vertical)}, {"hold", true}});
}

void InputRecorder::joystickReleased(GameObject& stick) {
  follow();
  // Only a stick written as held gets a release; after a scene switch the map is empty and a late
  // release adds nothing.
  if (sticks_.erase(stick.path()) == 0) return;
  add({{"release", stick.path()}});
}

void InputRecorder::driven(const DriveInput& input) {
  follow();
  // drive_ starts out as a default DriveInput, so input equal to that writes nothing until
  // something else has been held.
  if (same(input, drive_)) return;
  drive_ = input;
  add({{"drive",
        {{"throttle", number(input.throttle)},
         {"steer", number(input.steer)},
         {"brake", number(input.brake)},
         {"handbrake", input.handbrake}}},
       {"hold", true}});
}

void InputRecorder::walked(const FootInput& input) {
  follow();
  if (same(input, foot_)) return;
  foot_ = input;
  add({{"walk",
        {{"move", number(input.move)},
         {"strafe", number(input.strafe)},
         {"turn", number(input.turn)}}},
       {"hold", true}});
}

}  // namespace gw
