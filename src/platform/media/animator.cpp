/*
 * Turns parameter changes into poses that child transforms reach over time. The setters only store
 * a value and clear settled_; update then compares values with those last seen, starts the
 * matching motions, clears triggers, advances what is running and calls the endings last. values_
 * and motionParameter_ run parallel to parameters_ and motions_, and prepare extends them to
 * match, so it has to run before either is indexed.
 */
#include "platform/media/animator.h"

#include <algorithm>

#include "platform/boundary.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace gw {
namespace {

// Needs three elements. prepare marks a motion with any other non-empty size unusable, and
// startMotion handles the empty case before calling this.
Vec3 vec3Of(const std::vector<float>& v) {
  return {v[0], v[1], v[2]};
}

const char* kindName(AnimatorParameterKind k) {
  return k == AnimatorParameterKind::Bool ? "bool" : "trigger";
}

}  // namespace

void AnimatorParameter::describe(ClassBuilder<AnimatorParameter>& c) {
  c.doc("A parameter the game sets on an animator.");
  c.field("name", &AnimatorParameter::name,
          "the name the game sets (\"pick\", \"down\", \"fill\")");
  c.field("kind", &AnimatorParameter::kind, "bool or trigger");
  c.field("default", &AnimatorParameter::defaultValue, "a bool's value at start");
}

void AnimatorMotion::describe(ClassBuilder<AnimatorMotion>& c) {
  c.doc("A pose a parameter moves a child to over a time.");
  c.field("parameter", &AnimatorMotion::parameter,
          "the parameter that starts it; empty: it plays when the animator is enabled");
  c.field("kind", &AnimatorMotion::kind,
          "bool or trigger, for a name that is both; any: the name's only kind");
  c.field("value", &AnimatorMotion::value, "for a bool: the value that starts it");
  c.field("target", &AnimatorMotion::target, gw::when("the motion starts"), "the transform moved");
  c.field("localPosition", &AnimatorMotion::localPosition,
          "the local position reached, [x, y, z]; empty keeps it");
  c.field("localEuler", &AnimatorMotion::localEuler,
          "the local rotation reached in degrees, [x, y, z]; empty keeps it");
  c.field("duration", &AnimatorMotion::duration, "seconds to reach the pose; 0 jumps to it");
  c.field("onEnd", &AnimatorMotion::onEnd,
          "called when the pose is reached (an animation event); not when the motion is replaced");
}

void AnimatorValue::describe(ClassBuilder<AnimatorValue>& c) {
  c.doc("A parameter's current value, for a walkthrough's expect.");
  c.field("name", &AnimatorValue::name, "the parameter");
  c.field("kind", &AnimatorValue::kind, "bool or trigger");
  c.field("value", &AnimatorValue::value,
          "its value (a trigger reads true until a motion takes it)");
}

void Animator::describe(ClassBuilder<Animator>& c) {
  c.doc(
      "Bool parameters and triggers that the game sets, and the motions they start, so that "
      "tipping bodies and buckets move on screen.");
  c.field("parameters", &Animator::parameters_, "the parameters the game may set");
  c.field("motions", &Animator::motions_, "the poses they move children to");
  c.property("values", &Animator::values);
  c.op("SetTrigger", &Animator::SetTrigger);
}

std::vector<AnimatorValue> Animator::values() const {
  std::vector<AnimatorValue> out;
  for (AnimatorParameterKind kind : {AnimatorParameterKind::Bool, AnimatorParameterKind::Trigger}) {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
      const AnimatorParameter& p = parameters_[i];
      if (p.kind != kind) continue;
      bool unprepared = p.kind == AnimatorParameterKind::Bool && p.defaultValue;
      // values_ can still be shorter than parameters_ when prepare has not run, and this const
      // method cannot run it. A bool then reports its default and a trigger reports false, which
      // is what prepare would store.
      out.push_back(
          AnimatorValue{p.name, p.kind, i < values_.size() ? values_[i].current : unprepared});
    }
  }
  return out;
}

void Animator::awake() {
  prepare();
}

void Animator::addParameter(std::string name, AnimatorParameterKind kind, bool defaultValue) {
  parameters_.push_back(AnimatorParameter{std::move(name), kind, defaultValue});
  prepare();
  settled_ = false;
}

// The parameter is looked up here and the result kept, so add a motion after its parameter: one
// added first is reported and stays ignored even when the parameter follows.
void Animator::addMotion(AnimatorMotion motion) {
  motions_.push_back(std::move(motion));
  prepare();
  settled_ = false;
}

// Keeps the values already set; checks the motions once, reporting each unusable one.
void Animator::prepare() {
  while (values_.size() < parameters_.size()) {
    const AnimatorParameter& p = parameters_[values_.size()];
    bool v = p.kind == AnimatorParameterKind::Bool && p.defaultValue;
    // current and seen start equal, so a bool whose default is true starts no motion at the first
    // evaluation; only a later change does.
    values_.push_back(Value{v, v});
  }
  while (motionParameter_.size() < motions_.size()) {
    std::size_t i = motionParameter_.size();
    const AnimatorMotion& m = motions_[i];
    std::string where =
        "Animator on " + gameObject().path() + ": motions[" + std::to_string(i) + "]";
    const char* fault = nullptr;
    int p = m.parameter.empty() ? kEntry : motionIndexOf(m, fault);
    if (fault) {
      // the parameter is missing; the other checks would only repeat the motion's name
    } else if (!m.target.alive()) {
      fault = m.target.isSet() ? "target no longer exists" : "target is not configured";
    } else if ((!m.localPosition.empty() && m.localPosition.size() != 3) ||
               (!m.localEuler.empty() && m.localEuler.size() != 3)) {
      fault = "localPosition and localEuler need three numbers each";
    }
    if (fault) {
      Log::sceneError(where + " (\"" + m.parameter + "\"): " + fault + "; the motion is ignored");
      p = -1;
    }
    // An unusable motion gets its entry too. Without it the indexes would no longer match
    // motions_, and this loop would meet the same motion again and never end.
    motionParameter_.push_back(p);
  }
  // Starting a motion removes whatever ran on its target, itself included, so a motion is in
  // running_ at most once and one slot per motion is enough.
  running_.reserve(motions_.size());
  ended_.reserve(motions_.size());
}

int Animator::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::indexOf(std::string_view name, AnimatorParameterKind kind) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name && parameters_[i].kind == kind) return static_cast<int>(i);
  }
  return -1;
}

int Animator::motionIndexOf(const AnimatorMotion& m, const char*& fault) const {
  int asBool = indexOf(m.parameter, AnimatorParameterKind::Bool);
  int asTrigger = indexOf(m.parameter, AnimatorParameterKind::Trigger);
  switch (m.kind) {
    case AnimatorMotionKind::Bool:
      if (asBool < 0) fault = "names no bool of this animator";
      return asBool;
    case AnimatorMotionKind::Trigger:
      if (asTrigger < 0) fault = "names no trigger of this animator";
      return asTrigger;
    case AnimatorMotionKind::Any:
      break;
  }
  if (asBool >= 0 && asTrigger >= 0) {
    fault = "names both a bool and a trigger; its kind says which it follows";
    return -1;
  }
  if (asBool < 0 && asTrigger < 0) fault = "names no parameter of this animator";
  // At most one index is non-negative here, so the larger is the match: no bool (-1) and trigger 2
  // give 2. With neither, the result is -1 and fault is set.
  return std::max(asBool, asTrigger);
}

// Runs prepare first, so that an index returned from here is valid in values_ as well as in
// parameters_. The second search, by name alone, never supplies a result; it only decides whether
// the error says the name is unknown or its kind is wrong.
int Animator::lookUp(std::string_view name, AnimatorParameterKind kind, const char* call) {
  prepare();
  int i = indexOf(name, kind);
  if (i >= 0) return i;
  i = indexOf(name);
  if (i < 0) {
    Log::sceneError("Animator on " + gameObject().path() + ": " + call + "(\"" + std::string(name) +
                    "\"): no such parameter");
    return -1;
  }
  Log::sceneError("Animator on " + gameObject().path() + ": " + call + "(\"" + std::string(name) +
                  "\"): the parameter is a " +
                  kindName(parameters_[static_cast<std::size_t>(i)].kind));
  return -1;
}

void Animator::setBool(std::string_view name, bool value) {
  int i = lookUp(name, AnimatorParameterKind::Bool, "setBool");
  if (i >= 0) values_[static_cast<std::size_t>(i)].current = value;
  settled_ = false;
}

bool Animator::getBool(std::string_view name) {
  prepare();
  int i = indexOf(name, AnimatorParameterKind::Bool);
  // Unlike lookUp, this accepts a trigger's name without a scene error.
  if (i < 0) i = indexOf(name);
  if (i < 0) {
    Log::sceneError("Animator on " + gameObject().path() + ": getBool(\"" + std::string(name) +
                    "\"): no such parameter");
    return false;
  }
  return values_[static_cast<std::size_t>(i)].current;
}

// The trigger is a flag, not a counter: two calls before the next update start its motions once.
void Animator::setTrigger(std::string_view name) {
  int i = lookUp(name, AnimatorParameterKind::Trigger, "setTrigger");
  if (i >= 0) values_[static_cast<std::size_t>(i)].current = true;
  settled_ = false;
}

void Animator::resetTrigger(std::string_view name) {
  int i = lookUp(name, AnimatorParameterKind::Trigger, "resetTrigger");
  if (i >= 0) values_[static_cast<std::size_t>(i)].current = false;
  settled_ = false;
}

void Animator::update() {
  // Nothing set since the last evaluation and nothing playing: it would change nothing.
  if (settled_ && values_.size() == parameters_.size() &&
      motionParameter_.size() == motions_.size())
    return;
  prepare();
  for (std::size_t m = 0; m < motions_.size(); ++m) {
    int p = motionParameter_[m];
    if (p == kEntry && !entered_) startMotion(m);
    // Both kEntry and -1 are negative, so entry motions and unusable ones leave here, before p is
    // used as an index.
    if (p < 0) continue;
    const Value& v = values_[static_cast<std::size_t>(p)];
    // A bool needs a change and a match. With seen false and current true, a motion whose value is
    // true starts; at the next evaluation seen is true as well, so it does not start again. A
    // trigger needs only to be set.
    bool fires = parameters_[static_cast<std::size_t>(p)].kind == AnimatorParameterKind::Trigger
                     ? v.current
                     : v.current != v.seen && v.current == motions_[m].value;
    if (fires) startMotion(m);
  }
  // Set after the loop, so that all entry motions start in the same evaluation. One added after
  // that evaluation is not started.
  entered_ = true;
  // Runs once every motion has looked at the values, so one trigger can start several motions.
  // Clearing it inside the loop above would let only the first see it.
  for (std::size_t p = 0; p < parameters_.size(); ++p) {
    Value& v = values_[p];
    if (parameters_[p].kind == AnimatorParameterKind::Trigger) v.current = false;
    v.seen = v.current;
  }
  // Motions started above already move in this evaluation: with a duration of 0.5 and a delta of
  // 0.1, a new one stands a fifth of the way along.
  advance(Runtime::current().clock().deltaTime());
  // Decided before the endings run. An ending that sets a parameter clears settled_ again; in the
  // other order this line could overwrite that, and the next update would return early and miss
  // the change.
  settled_ = running_.empty();
  callEndings();
}

void Animator::startMotion(std::size_t m) {
  const AnimatorMotion& motion = motions_[m];
  Transform* t = motion.target.tryGet();
  if (!t) {
    Log::sceneError("Animator on " + gameObject().path() + ": motions[" + std::to_string(m) +
                    "] (\"" + motion.parameter + "\"): target no longer exists");
    return;
  }
  // When two motions on one target fire in the same evaluation, the one later in motions_ wins.
  // The replaced one leaves its target where it stands, and the new one starts from there without
  // a jump.
  std::erase_if(running_,
                [&](const Running& r) { return motions_[r.motion].target == motion.target; });
  // A position or rotation the motion leaves out gets the current one as both start and end. It is
  // still written at each step, so other code that changes it meanwhile is overridden until the
  // motion ends.
  Running r{m,
            t->localPosition(),
            motion.localPosition.empty() ? t->localPosition() : vec3Of(motion.localPosition),
            t->localRotation(),
            motion.localEuler.empty() ? t->localRotation() : Quat::euler(vec3Of(motion.localEuler)),
            0};
  running_.push_back(r);
}

void Animator::advance(double dt) {
  for (Running& r : running_) {
    const AnimatorMotion& motion = motions_[r.motion];
    Transform* t = motion.target.tryGet();
    if (!t) {
      // A negative elapsed marks the entry for the erase after the loop, since erasing here would
      // upset the iteration. No ending is queued for a lost target.
      r.elapsed = -1;  // its target is gone: drop it
      continue;
    }
    r.elapsed += dt;
    // k is the share of the way covered, capped at 1 so that a long frame cannot overshoot: 0.5
    // seconds into a duration of 2 gives 0.25. A zero or negative duration gives 1 and skips the
    // division.
    float k =
        motion.duration > 0 ? static_cast<float>(std::min(r.elapsed / motion.duration, 1.0)) : 1;
    t->setLocalPosition(lerp(r.fromPosition, r.toPosition, k));
    t->setLocalRotation(slerp(r.fromRotation, r.toRotation, k));
    if (k >= 1) {
      r.elapsed = -1;
      if (motion.onEnd.isSet()) ended_.push_back(r.motion);
    }
  }
  std::erase_if(running_, [](const Running& r) { return r.elapsed < 0; });
}

// After the moves, so a call that sets a parameter, or moves or re-parents a target, meets no
// motion half-way; what it sets is evaluated next frame.
void Animator::callEndings() {
  // Endings run in the order their motions started, since running_ is appended to and erase_if
  // keeps the order.
  for (std::size_t i = 0; i < ended_.size(); ++i) {
    guarded(this, "Animator motion onEnd", [&] { motions_[ended_[i]].onEnd.invoke(); });
  }
  ended_.clear();
}

GW_REGISTER(Animator)

}  // namespace gw
