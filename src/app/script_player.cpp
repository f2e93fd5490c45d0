/*
 * Carries out a script step by step, turning each into simulated input, a check of the scene or a
 * log line. tick calls run, which picks a method by the type of the step's action, and the
 * returned Outcome decides whether tick goes on at once, lets a frame pass or ends with an error.
 * A step that lasts is run again on each tick, with its start time, firstTick_ and the steering
 * fields as its memory. Input that outlives a tick is noted in the held lists and flags. Steps
 * that look at the scene share check, which tells a condition that may still come true from one
 * that cannot be tested.
 */
#include "app/script_player.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "app/state_digest.h"
#include "app/steering.h"
#include "platform/inspect.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_input.h"
#include "platform/vehicles/character_controller.h"
#include "platform/vehicles/player_input.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"

namespace gw {
namespace {

// Added to the elapsed time before it is compared, so that frame times summing to a hair under a
// limit still meet it in that frame, not one later.
constexpr double kTimeEpsilon = kTimeTolerance;
// The steering bot backs off for this long when it has not moved this far for this long.
constexpr double kStuckSeconds = 2;
constexpr float kStuckDistance = 0.5f;
constexpr double kReverseSeconds = 1.5;
// A script drives and walks only where a player could.
constexpr const char* kNoDrivingControls = "the driving controls are not shown";
constexpr const char* kNoWalkingControls = "the on-foot controls are not shown";

// Joins lambdas into one visitor by inheriting their call operators. std::visit needs a match for
// each alternative of the action variant, so a new kind of step does not compile until run handles
// it.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// C++17 needs this guide to deduce F from the lambdas between the braces.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

Component* componentOf(const GameObject& obj, const ClassInfo& cls) {
  for (const auto& c : obj.components()) {
    if (cls.isInstance(c.get())) return c.get();
  }
  return nullptr;
}

// The label text of obj: the first component with a "text" string field (Text, and any game
// label class described the same way).
const std::string* labelText(const GameObject& obj) {
  for (const auto& c : obj.components()) {
    const FieldDesc* f = c->classInfo().type.findField("text");
    // The cast below is right only for a string, so a "text" field of another kind is passed over
    // and the search goes on with the next component.
    if (f && f->type->kind == Kind::String) {
      return static_cast<const std::string*>(f->access(erase(*c)));
    }
  }
  return nullptr;
}

std::string inQuotes(const std::string& s) {
  return "\"" + s + "\"";
}

// A value of the wrong type does not hold, and raises nothing. Near and Range include their ends:
// near 10 with tolerance 0.5 accepts 10.5 and refuses 10.6, and a Range without a min or max is
// open on that side. Contains looks for a substring in a string, where the wanted value must
// itself be a string, and for an equal element in an array.
bool holds(const script::Comparison& c, const ReflectedJson& v) {
  switch (c.kind) {
    case script::Comparison::Kind::Equals:
      return v == c.value;
    case script::Comparison::Kind::Near:
      return v.is_number() && std::abs(v.get<double>() - c.near) <= c.tolerance;
    case script::Comparison::Kind::Range:
      return v.is_number() && (!c.min || v.get<double>() >= *c.min) &&
             (!c.max || v.get<double>() <= *c.max);
    case script::Comparison::Kind::Contains:
      return v.is_string()
                 ? v.get_ref<const std::string&>().find(c.value.get_ref<const std::string&>()) !=
                       std::string::npos
                 : v.is_array() && std::find(v.begin(), v.end(), c.value) != v.end();
  }
  return false;
}

// What the comparison asks for, as a failure names it.
std::string wanted(const script::Comparison& c) {
  switch (c.kind) {
    case script::Comparison::Kind::Equals:
      return c.value.dump();
    case script::Comparison::Kind::Near:
      return "within " + script::numberText(c.tolerance) + " of " + script::numberText(c.near);
    case script::Comparison::Kind::Range:
      return script::rangeText(c);
    case script::Comparison::Kind::Contains:
      return "to contain " + c.value.dump();
  }
  return "";
}

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

}  // namespace

ScriptPlayer::ScriptPlayer(script::Script script) : script_(std::move(script)) {}

// Counts from the first tick of the running step, on the clock's unscaled time. Timeouts and timed
// holds are measured with it, so stepStart_ must be set before the step runs.
double ScriptPlayer::elapsed(Runtime& rt) const {
  return rt.clock().unscaledTime() - stepStart_;
}

GameObject* ScriptPlayer::find(Runtime& rt, const std::string& path) {
  return lookup_.find(rt, path);
}

// Words the failure by the same rule findJoystick searches by: a leading slash means a path,
// anything else a joystick's name. An empty target is treated as a name, since target[0] is then
// the terminating null.
std::string ScriptPlayer::noJoystick(const std::string& target) {
  return target[0] == '/' ? "there is no object " + target
                          : "no joystick named " + inQuotes(target) + " is shown";
}

GameObject* ScriptPlayer::findJoystick(Runtime& rt, const std::string& target) {
  if (!target.empty() && target[0] == '/') return find(rt, target);
  Joystick* j = Joystick::find(target);
  return j ? &j->gameObject() : nullptr;
}

// Counts from the script's first tick, not the step's, so the number in a Frame step is a position
// in the whole run.
uint64_t ScriptPlayer::framesRun(Runtime& rt) const {
  return rt.clock().frameCount() - startFrame_;
}

// A frame count, when given, wins over the seconds. A hold of 3 frames begun at frame 100 is still
// on at 100, 101 and 102 and is over at 103.
bool ScriptPlayer::holdOver(Runtime& rt, const script::HoldFor& h) const {
  if (h.frames) return rt.clock().frameCount() - stepStartFrame_ >= *h.frames;
  return elapsed(rt) + kTimeEpsilon >= h.seconds;
}

// tick asks this after it has moved index_ on, so index_ already names the step to come.
bool ScriptPlayer::nextIsFrame() const {
  return index_ < script_.steps.size() &&
         std::holds_alternative<script::Frame>(script_.steps[index_].action);
}

bool ScriptPlayer::tick(Runtime& rt) {
  if (!started_) {
    started_ = true;
    startFrame_ = rt.clock().frameCount();
  }
  // Steps that are Done follow one another within a single tick, so several can act before the
  // same frame. The loop leaves on the first one that has to wait, needs a frame or fails.
  while (running() && index_ < script_.steps.size()) {
    const script::Step& step = script_.steps[index_];
    // True only on the step's first pass: the start marks are taken once and stay put while later
    // ticks run the same step again.
    if (!stepBegun_) {
      stepBegun_ = true;
      stepStart_ = rt.clock().unscaledTime();
      stepStartFrame_ = rt.clock().frameCount();
      firstTick_ = true;
      Log::info("script step " + std::to_string(index_ + 1) + "/" +
                std::to_string(script_.steps.size()) + ": " + step.describe);
    }
    Outcome o = run(rt, step);
    // Cleared after run, so exactly one call per step sees it set; the methods use it to send a
    // press or drag once and to set up their state.
    firstTick_ = false;
    if (o == Outcome::Failed) {
      // position() reads index_, which still names the failed step here because it moves on only
      // after success.
      error_ = position() + ": " + reason_;
      failed_ = true;
      release(rt);
      Log::error("script failed at " + error_);
      return false;
    }
    if (o == Outcome::Waiting) return true;
    ++index_;
    stepBegun_ = false;
    // The game gets a frame to react before the next step looks at it. A Frame step sets the pace
    // itself: after a press at frame 5, Frame 6 waits one frame, while Frame 5 passes at once and
    // lets the step behind it act in the same frame.
    if (o == Outcome::DoneAfterFrame && !nextIsFrame()) return true;
  }
  // A tick after the end comes here too; the test keeps a failed or stopped script from turning
  // into a passed one, and the last line from being logged twice.
  if (running()) {
    finished_ = true;
    Log::info("script passed (" + std::to_string(stepCount()) +
              (stepCount() == 1 ? " step)" : " steps)"));
  }
  return false;
}

void ScriptPlayer::stop(Runtime& rt) {
  // Called even when the script has already ended, because a drive or walk held until changed can
  // outlive the last step.
  release(rt);
  // Stopped in the frame after its last action, a script has passed every step.
  if (running()) (index_ < stepCount() ? stopped_ : finished_) = true;
}

std::string ScriptPlayer::position() const {
  std::string s = "step " + std::to_string(index_ + 1) + " of " + std::to_string(stepCount());
  // With every step passed, index_ equals the step count and there is no step left to describe.
  if (index_ < stepCount()) {
    const script::Step& step = script_.steps[index_];
    s += " (" + step.pointer + ", " + step.describe + ")";
  }
  return s;
}

void ScriptPlayer::releaseJoystick(Runtime& rt, const std::string& target) {
  auto held = std::find(heldJoysticks_.begin(), heldJoysticks_.end(), target);
  if (held == heldJoysticks_.end()) return;
  heldJoysticks_.erase(held);
  if (GameObject* obj = findJoystick(rt, target)) (void)UiInput::releaseJoystick(*obj);
}

std::string ScriptPlayer::releaseButton(Runtime& rt, const std::string& path) {
  auto held = std::find(heldButtons_.begin(), heldButtons_.end(), path);
  // Letting go of a button that is not held counts as success, so a Release step for it passes.
  if (held == heldButtons_.end()) return {};
  heldButtons_.erase(held);
  GameObject* obj = find(rt, path);
  if (!obj) return {};
  UiResult r = UiInput::pointerUp(*obj);
  return r.error;
}

void ScriptPlayer::release(Runtime& rt) {
  while (!heldButtons_.empty())
    (void)releaseButton(rt, heldButtons_.back());
  while (!heldJoysticks_.empty())
    releaseJoystick(rt, heldJoysticks_.back());
  // Neutral input is sent only where the script itself set some, so that a script which never
  // drove or walked leaves the router alone.
  if (holdingDrive_) rt.service<PlayerInput>().drive({});
  if (holdingWalk_) rt.service<PlayerInput>().walk({});
  holdingDrive_ = holdingWalk_ = false;
}

// Keeps the bare reason for tick, which puts the step's position in front, and returns Failed so
// that a step can end with "return fail(...)".
ScriptPlayer::Outcome ScriptPlayer::fail(std::string reason) {
  reason_ = std::move(reason);
  return Outcome::Failed;
}

ScriptPlayer::Outcome ScriptPlayer::run(Runtime& rt, const script::Step& step) {
  return std::visit(
      Overloaded{
          [&](const script::Wait& w) {
            return elapsed(rt) + kTimeEpsilon >= w.seconds ? Outcome::Done : Outcome::Waiting;
          },
          [&](const script::WaitActive& w) { return waitActive(rt, w); },
          [&](const script::Expect& e) { return expect(rt, e); },
          [&](const script::WaitUntil& w) { return waitUntil(rt, w); },
          [&](const script::Never& n) { return never(rt, n); },
          [&](const script::ExpectPref& e) { return expectPref(rt, e); },
          [&](const script::Call& c) { return call(rt, c); },
          [&](const script::Press& p) { return press(rt, p); },
          [&](const script::HoldButton& h) { return holdButton(rt, h); },
          [&](const script::SetValue& s) { return setValue(rt, s); },
          [&](const script::HoldJoystick& j) { return joystick(rt, j); },
          [&](const script::Release& r) { return releaseStep(rt, r); },
          [&](const script::Drive& d) { return drive(rt, d); },
          [&](const script::Walk& w) { return walk(rt, w); },
          [&](const script::GoTo& g) { return goTo(rt, g); },
          [&](const script::Print& p) {
            Log::info("script: " + p.text);
            return Outcome::Done;
          },
          [&](const script::Frame& f) {
            // A frame that has already gone by is Done at once, so frame numbers that run
            // backwards do not block the script.
            return framesRun(rt) >= f.frame ? Outcome::Done : Outcome::Waiting;
          },
          [&](const script::Digest&) {
            // Taken before this tick's Runtime::frame, so it covers the state the last frame left
            // plus whatever earlier steps of this tick changed. The number stored with it counts
            // from 1, as in the log.
            const uint64_t d = stateDigest(rt);
            digests_.push_back({index_ + 1, d});
            Log::info("digest at step " + std::to_string(index_ + 1) + ": " + digestText(d));
            return Outcome::Done;
          },
      },
      step.action);
}

ScriptPlayer::Outcome ScriptPlayer::waitActive(Runtime& rt, const script::WaitActive& w) {
  GameObject* obj = find(rt, w.path);
  // A missing object counts as inactive: waiting for inactive passes when it is gone, and waiting
  // for active gives it until the timeout to appear.
  bool active = obj && obj->activeInHierarchy();
  if (active == w.active) return Outcome::Done;
  // Tested after the condition, so a change that arrives in the very tick the time runs out still
  // passes.
  if (elapsed(rt) + kTimeEpsilon < w.timeout) return Outcome::Waiting;
  std::string state = !obj       ? "there is no such object"
                      : w.active ? "it is inactive"
                                 : "it is active";
  return fail("timed out after " + seconds(w.timeout) + " waiting for " + w.path + " to be " +
              (w.active ? "active" : "inactive") + ": " + state);
}

// Tests the parts of an Expect in order (object, active, text, enabled, field) and reports the
// first that does not hold. Differs means that a later frame may change the answer, Fault that the
// object lacks the label or component asked about; waits go on after the first and fail on the
// second. A service check has no object, so it must not ask for active, text or enabled, which
// dereference obj.
ScriptPlayer::Finding ScriptPlayer::check(Runtime& rt, const script::Expect& e, bool explain) {
  using State = Finding::State;
  // why is called only when a reason is wanted, so a check repeated each frame builds no message.
  auto no = [&](State state, auto&& why) { return Finding{state, explain ? why() : ""}; };
  GameObject* obj = e.service ? nullptr : find(rt, e.path);
  // Differs, not Fault, since the object may still be created while a step waits.
  if (!e.service && !obj) return no(State::Differs, [&] { return "there is no object " + e.path; });
  if (e.active && obj->activeInHierarchy() != *e.active) {
    return no(State::Differs, [&] {
      return "expected " + e.path + " to be " + (*e.active ? "active" : "inactive") + ", it is " +
             (*e.active ? "inactive" : "active");
    });
  }
  if (e.text) {
    const std::string* text = labelText(*obj);
    if (!text) return no(State::Fault, [&] { return e.path + " has no text label"; });
    if (*text != *e.text) {
      return no(State::Differs, [&] {
        return "expected the text of " + e.path + " to be " + inQuotes(*e.text) + ", it is " +
               inQuotes(*text);
      });
    }
  }
  for (const auto& enabled : e.enabled) {
    // Named locals: clang before 16 cannot capture structured bindings in the lambdas below.
    const ClassInfo* cls = enabled.first;
    const bool on = enabled.second;
    Component* c = componentOf(*obj, *cls);
    if (!c) return no(State::Fault, [&] { return e.path + " has no " + cls->name; });
    if (c->enabled() != on) {
      return no(State::Differs, [&] {
        return "expected " + cls->name + " on " + e.path + " to be " +
               (on ? "enabled" : "disabled") + ", it is " + (on ? "disabled" : "enabled");
      });
    }
  }
  // Without a field to compare, the parts tested above are the whole check.
  if (!e.field) return {State::Holds, ""};
  const script::FieldCheck& f = *e.field;
  void* owner = e.service ? e.service->get(rt) : inspect::partOf(*obj, *f.part);
  if (!owner) return no(State::Fault, [&] { return e.path + " has no " + f.part->name; });
  auto what = [&] { return (e.service ? "" : e.path + " ") + f.part->name + "." + f.field; };
  inspect::Reading r = inspect::read(f.part->type, owner, f.path);
  // A path that cannot be read now is Differs, so a wait tries again on later frames until its
  // timeout.
  if (!r.value) return no(State::Differs, [&] { return what() + ": " + r.error; });
  const ReflectedJson& v = *r.value;
  const script::Comparison& c = f.comparison;
  if (holds(c, v)) return {State::Holds, ""};
  // Only Equals needs "to be" put in: the text from wanted() for Near starts with "within" and
  // that for Contains with "to contain".
  return no(State::Differs, [&] {
    return "expected " + what() + " " +
           (c.kind == script::Comparison::Kind::Equals ? "to be " : "") + wanted(c) + ", it is " +
           v.dump();
  });
}

// One look with no waiting, so Differs fails here just as Fault does, and the reason is asked for
// at once.
ScriptPlayer::Outcome ScriptPlayer::expect(Runtime& rt, const script::Expect& e) {
  Finding f = check(rt, e, true);
  return f.state == Finding::State::Holds ? Outcome::Done : fail(f.reason);
}

ScriptPlayer::Outcome ScriptPlayer::waitUntil(Runtime& rt, const script::WaitUntil& w) {
  Finding f = check(rt, w.check, false);
  if (f.state == Finding::State::Holds) return Outcome::Done;
  // Checked a second time only on the way to a failure, to get the text the first look left out. A
  // Fault does not wait for the timeout.
  if (f.state == Finding::State::Fault) return fail(check(rt, w.check, true).reason);
  if (elapsed(rt) + kTimeEpsilon < w.timeout) return Outcome::Waiting;
  return fail("timed out after " + seconds(w.timeout) + ": " + check(rt, w.check, true).reason);
}

ScriptPlayer::Outcome ScriptPlayer::never(Runtime& rt, const script::Never& n) {
  // Without this a mistyped path would be Differs on every tick and the step would pass having
  // watched nothing. An object that goes away later is accepted.
  if (firstTick_ && !n.check.service && !find(rt, n.check.path)) {
    return fail("there is no object " + n.check.path + " to watch");
  }
  Finding f = check(rt, n.check, false);
  // The sense is turned round here: the condition holding is the failure. It is tested before the
  // time, so the tick that ends the step is still watched.
  if (f.state == Finding::State::Holds) {
    return fail("it happened " + seconds(elapsed(rt)) + " into the step: " + n.check.describe);
  }
  if (f.state == Finding::State::Fault) return fail(check(rt, n.check, true).reason);
  return elapsed(rt) + kTimeEpsilon >= n.seconds ? Outcome::Done : Outcome::Waiting;
}

ScriptPlayer::Outcome ScriptPlayer::expectPref(Runtime& rt, const script::ExpectPref& e) {
  Prefs& prefs = rt.prefs();
  std::string want = std::holds_alternative<int32_t>(e.value)
                         ? std::to_string(std::get<int32_t>(e.value))
                         : std::to_string(std::get<float>(e.value));
  // Reported apart from a wrong value, and before a read, so that the message can say the key is
  // missing.
  if (!prefs.hasKey(e.key)) {
    return fail("expected the stored " + inQuotes(e.key) + " to be " + want + ", it is not set");
  }
  // The type of the expected value chooses the getter, and so must match the type the game stored
  // under the key.
  if (std::holds_alternative<int32_t>(e.value)) {
    int32_t have = prefs.getInt(e.key);
    if (have == std::get<int32_t>(e.value)) return Outcome::Done;
    return fail("expected the stored " + inQuotes(e.key) + " to be " + want + ", it is " +
                std::to_string(have));
  }
  float have = prefs.getFloat(e.key);
  // An absolute margin: with 0.5 expected, a stored 0.50005 passes and 0.5002 fails.
  if (std::abs(have - std::get<float>(e.value)) <= 1e-4f) return Outcome::Done;
  return fail("expected the stored " + inQuotes(e.key) + " to be " + want + ", it is " +
              std::to_string(have));
}

ScriptPlayer::Outcome ScriptPlayer::call(Runtime& rt, const script::Call& c) {
  GameObject* obj = find(rt, c.path);
  if (!obj) return fail("there is no object " + c.path);
  Component* target = componentOf(*obj, *c.cls);
  if (!target) return fail(c.path + " has no " + c.cls->name);
  // Whatever the called method throws becomes a failed step, so tick can still log where it
  // happened and end the script in order.
  try {
    c.op->call(*target, c.arg);
  } catch (const std::exception& e) {
    return fail(c.cls->name + "." + c.op->name + " raised: " + e.what());
  } catch (...) {
    return fail(c.cls->name + "." + c.op->name + " raised an unknown exception");
  }
  return Outcome::DoneAfterFrame;
}

ScriptPlayer::Outcome ScriptPlayer::press(Runtime& rt, const script::Press& p) {
  GameObject* obj = find(rt, p.path);
  if (!obj) return fail("there is no object " + p.path);
  if (UiResult r = UiInput::press(*obj); !r) return fail(r.error);
  return Outcome::DoneAfterFrame;
}

// The same path as a finger on the window: held down, let go, and a click when the finger lifts
// over the button it pressed.
ScriptPlayer::Outcome ScriptPlayer::holdButton(Runtime& rt, const script::HoldButton& h) {
  // The finger goes down once, and later ticks only wait. A button still held from an earlier step
  // is listed once, so that a single release clears it.
  if (firstTick_) {
    GameObject* obj = find(rt, h.path);
    if (!obj) return fail("there is no object " + h.path);
    if (UiResult r = UiInput::pointerDown(*obj); !r) return fail(r.error);
    if (std::find(heldButtons_.begin(), heldButtons_.end(), h.path) == heldButtons_.end())
      heldButtons_.push_back(h.path);
  }
  // Left in heldButtons_ for a later Release step or the end of the script to deal with.
  if (h.hold.untilChanged) return Outcome::Done;
  // A condition takes the place of the hold's length and is tested from the first tick on, so one
  // that is already true lets go at once.
  if (h.until) {
    Finding f = check(rt, *h.until, false);
    if (f.state == Finding::State::Fault) return fail(check(rt, *h.until, true).reason);
    if (f.state == Finding::State::Differs) {
      if (elapsed(rt) + kTimeEpsilon < h.timeout) return Outcome::Waiting;
      return fail("timed out after " + seconds(h.timeout) + " holding " + h.path + ": " +
                  check(rt, *h.until, true).reason);
    }
  } else if (!holdOver(rt, h.hold)) {
    return Outcome::Waiting;
  }
  if (std::string why = releaseButton(rt, h.path); !why.empty()) return fail(why);
  // Looked up afresh, since letting go may have changed the scene; a missing object, a missing
  // Button or an unreachable one all end the step without a click.
  GameObject* obj = find(rt, h.path);
  auto* button = obj ? obj->getComponent<Button>() : nullptr;
  if (!button || !button->reachable()) {
    Log::info("script: " + h.path + " is no longer shown and clickable: let go without a click");
    return Outcome::DoneAfterFrame;
  }
  // pointerUp has only lifted the finger; the click is this separate call.
  if (UiResult r = UiInput::press(*obj); !r) return fail(r.error);
  return Outcome::DoneAfterFrame;
}

ScriptPlayer::Outcome ScriptPlayer::setValue(Runtime& rt, const script::SetValue& s) {
  GameObject* obj = find(rt, s.path);
  if (!obj) return fail("there is no object " + s.path);
  // The script says which control it means; both calls report a refusal through the same UiResult.
  UiResult r = s.scrollbar ? UiInput::setScrollbarValue(*obj, s.value)
                           : UiInput::setSliderValue(*obj, s.value);
  if (!r) return fail(r.error);
  return Outcome::DoneAfterFrame;
}

ScriptPlayer::Outcome ScriptPlayer::joystick(Runtime& rt, const script::HoldJoystick& j) {
  if (firstTick_) {
    GameObject* obj = findJoystick(rt, j.target);
    if (!obj) return fail(noJoystick(j.target));
    // Sent once: the stick stays where it was dragged until it is released, so later ticks have
    // only the time to check.
    if (UiResult r = UiInput::dragJoystick(*obj, j.x, j.y); !r) return fail(r.error);
    if (std::find(heldJoysticks_.begin(), heldJoysticks_.end(), j.target) == heldJoysticks_.end())
      heldJoysticks_.push_back(j.target);
  }
  if (j.hold.untilChanged) return Outcome::Done;
  if (!holdOver(rt, j.hold)) return Outcome::Waiting;
  releaseJoystick(rt, j.target);
  // Done, not DoneAfterFrame, so a following joystick step can take over in the same tick without
  // a frame of centred stick between them.
  return Outcome::Done;
}

// A release names a joystick or a button that exists, as a hold does; a button is let go
// without a click, as a finger slid off it.
ScriptPlayer::Outcome ScriptPlayer::releaseStep(Runtime& rt, const script::Release& j) {
  GameObject* obj = findJoystick(rt, j.target);
  // findJoystick also returns a button when the target is a path, so the component decides which
  // way to let go.
  if (obj && obj->getComponent<Button>()) {
    if (std::string why = releaseButton(rt, j.target); !why.empty()) return fail(why);
    return Outcome::Done;
  }
  if (!obj) return fail(noJoystick(j.target));
  // The joystick is released whether or not this script holds it; the list is only brought up to
  // date.
  auto held = std::find(heldJoysticks_.begin(), heldJoysticks_.end(), j.target);
  if (held != heldJoysticks_.end()) heldJoysticks_.erase(held);
  if (UiResult r = UiInput::releaseJoystick(*obj); !r) return fail(r.error);
  return Outcome::Done;
}

ScriptPlayer::Outcome ScriptPlayer::drive(Runtime& rt, const script::Drive& d) {
  Vehicles& vehicles = rt.service<Vehicles>();
  PlayerInput& input = rt.service<PlayerInput>();
  // Tested before the vehicle, so a vehicle that goes away in the tick the hold ends does not fail
  // the step. A timed hold of 3 frames sends its input on three ticks and neutral input on the
  // fourth.
  if (!d.hold.untilChanged && holdOver(rt, d.hold)) {
    if (holdingDrive_) input.drive({});
    holdingDrive_ = false;
    return Outcome::Done;
  }
  // A held input goes to the router as a player's would, which lets go where its controls are
  // hidden; a timed one is a scripted test of driving, so it fails there.
  if (!d.hold.untilChanged) {
    // The vehicle must be there on each tick, while the controls need to be shown only at the
    // start; hiding them halfway does not fail the step.
    if (!vehicles.active()) return fail("there is no active vehicle");
    if (firstTick_ && !input.shows(PlayerControls::Driving)) return fail(kNoDrivingControls);
  }
  // A timed drive sends this anew each tick. One held until changed sends it once and is Done,
  // with holdingDrive_ left set so that a later step or the end can clear it.
  input.drive(DriveInput{d.throttle, d.brake, d.steer, d.handbrake});
  holdingDrive_ = true;
  return d.hold.untilChanged ? Outcome::Done : Outcome::Waiting;
}

ScriptPlayer::Outcome ScriptPlayer::walk(Runtime& rt, const script::Walk& w) {
  PlayerInput& input = rt.service<PlayerInput>();
  // Keeps the same order as drive: the end of the hold first, then the tests that can fail a timed
  // walk, then the input.
  if (!w.hold.untilChanged && holdOver(rt, w.hold)) {
    if (holdingWalk_) input.walk({});
    holdingWalk_ = false;
    return Outcome::Done;
  }
  if (!w.hold.untilChanged) {
    if (!rt.service<Vehicles>().activeCharacter())
      return fail("there is no active on-foot character");
    if (firstTick_ && !input.shows(PlayerControls::Walking)) return fail(kNoWalkingControls);
  }
  input.walk(FootInput{w.move, w.strafe, w.turn});
  holdingWalk_ = true;
  return w.hold.untilChanged ? Outcome::Done : Outcome::Waiting;
}

ScriptPlayer::Outcome ScriptPlayer::goTo(Runtime& rt, const script::GoTo& g) {
  Vehicles& vehicles = rt.service<Vehicles>();
  // Both sides are cast to Component because the two controller types differ and the conditional
  // needs one common type.
  Component* mover = g.walk ? static_cast<Component*>(vehicles.activeCharacter())
                            : static_cast<Component*>(vehicles.active());
  GameObject* target = find(rt, g.path);
  if (!mover) {
    // The zone may take the mover away in the frame it enters (a worker getting into a vehicle):
    // it has arrived when it was at the zone's edge at the last look.
    GameObject* gone = firstTick_ ? nullptr : lastMover_.tryGet();
    if (gone && arrival_.reached(*gone, target, g.radius)) {
      release(rt);
      return Outcome::Done;
    }
    return fail(g.walk ? "there is no active on-foot character" : "there is no active vehicle");
  }
  lastMover_ = &mover->gameObject();
  PlayerInput& input = rt.service<PlayerInput>();
  if (firstTick_ && !input.shows(g.walk ? PlayerControls::Walking : PlayerControls::Driving))
    return fail(g.walk ? kNoWalkingControls : kNoDrivingControls);

  double now = rt.clock().unscaledTime();
  Transform& t = mover->transform();
  const Vec3 at = t.position();
  if (firstTick_) {
    progressAt_ = at;
    progressTime_ = now;
    // Below any time on the clock, so the bot starts out not backing off.
    reverseUntil_ = -1;
    arrival_.reset();
  }
  // Asked before the timeout, so arriving on the last tick passes, and before the null test of
  // target, so that reached can judge a zone that has gone.
  if (arrival_.reached(mover->gameObject(), target, g.radius)) {
    release(rt);
    return Outcome::Done;
  }
  if (!target) return fail("there is no object " + g.path);
  const Vec3 goal = target->transform().position();
  if (elapsed(rt) + kTimeEpsilon >= g.timeout) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f m", distance(at, goal));
    return fail("timed out after " + seconds(g.timeout) + ", " + buf + " from " + g.path);
  }

  // The cast is valid because without g.walk the mover came from vehicles.active(). A walker
  // steers with speed 0.
  float speed = g.walk ? 0 : std::abs(static_cast<VehicleController*>(mover)->forwardSpeed());
  SteerCommand c = steerTowards(at, t.forward(), goal, speed);
  // Progress is measured from the last point that was left by more than kStuckDistance, so
  // trembling on the spot does not count. With progress last at 10.0 s and a tick at 12.1 s, the
  // bot backs off until 13.6 s.
  if (distance(at, progressAt_) > kStuckDistance) {
    progressAt_ = at;
    progressTime_ = now;
  } else if (now - progressTime_ > kStuckSeconds && now > reverseUntil_) {
    // Against a wall: back off turning the other way, then try again.
    reverseUntil_ = now + kReverseSeconds;
    // Set ahead to the end of the back-off, so the two seconds count from there: a mover that
    // stays put in the example above backs off again only after 15.6 s.
    progressTime_ = reverseUntil_;
  }
  // Replaces the command while backing off: reverse throttle, the steering mirrored and no brake.
  if (now < reverseUntil_) c = SteerCommand{-0.6f, -c.steer, 0};

  if (g.walk) {
    // FootInput is given no brake, so braking becomes standing still. While backing off the brake
    // is 0, and the negative throttle goes through as a step backwards.
    input.walk(FootInput{c.brake > 0 ? 0.f : c.throttle, 0, c.steer});
    holdingWalk_ = true;
  } else {
    input.drive(DriveInput{c.throttle, c.brake, c.steer, false});
    holdingDrive_ = true;
  }
  // The command holds for this tick only and is worked out again on the next; the step ends
  // through arrival or a failure above.
  return Outcome::Waiting;
}

}  // namespace gw
