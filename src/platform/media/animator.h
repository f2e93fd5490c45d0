// Animator: bool parameters and triggers that the game sets and tests read, and scene-described
// motions that move a child to a pose when a parameter takes a value, so tipping bodies, buckets
// and chutes move on screen.
//
// The animator evaluates once per frame, in its update, while it is enabled:
//  - a motion for a bool starts when the parameter has changed to the motion's value since the
//    last evaluation (a value set back within one frame starts nothing);
//  - a motion for a trigger starts when the trigger is set. Every trigger is cleared at the
//    evaluation that sees it, whether a motion used it or not, so a trigger never fires twice;
//  - a motion with no parameter is an entry motion: it starts at the animator's first
//    evaluation, so an animator that a scene keeps disabled plays it when it is first enabled;
//  - a motion moves its target from its current local pose to the motion's pose over the
//    duration, in scaled time. A motion that starts on a target replaces the one running there.
//  - a motion's onEnd binding (the scene's animation event) is called when the motion reaches
//    its pose, after every motion of that evaluation has moved; a motion replaced on the way
//    calls nothing. A call that raises is reported as a scene error and the others still run.
// SetTrigger lets such a call start the next motion, so a scene chains motions into a sequence.
// A disabled animator keeps its parameters; it evaluates what changed when enabled again.
//
// Parameters are keyed by name and kind: a bool and a trigger may share a name ("down" lowers a
// tool as a bool and a dump body as a trigger). setBool and getBool reach the bool, setTrigger
// and resetTrigger the trigger; a motion's kind says which it follows.
//
// An unknown parameter name, or a kind the animator does not declare for that name (a bool set
// as a trigger, and the reverse), is logged as a scene error naming the animator and the
// parameter, and the call does nothing else: the calling game step goes on, as it would with the
// engine's warning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/binding.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/transform.h"

namespace gw {

enum class AnimatorParameterKind : int32_t { Bool, Trigger };

template <>
struct EnumTraits<AnimatorParameterKind> {
  static constexpr std::pair<const char*, AnimatorParameterKind> values[] = {
      {"bool", AnimatorParameterKind::Bool},
      {"trigger", AnimatorParameterKind::Trigger},
  };
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Bool;
  bool defaultValue = false;  // bools only
  static void describe(ClassBuilder<AnimatorParameter>& c);
};

// Which of a name's parameters a motion follows; "any" suits a name of one kind only.
enum class AnimatorMotionKind : int32_t { Any, Bool, Trigger };

template <>
struct EnumTraits<AnimatorMotionKind> {
  static constexpr std::pair<const char*, AnimatorMotionKind> values[] = {
      {"any", AnimatorMotionKind::Any},
      {"bool", AnimatorMotionKind::Bool},
      {"trigger", AnimatorMotionKind::Trigger},
  };
};

struct AnimatorMotion {
  std::string parameter;  // empty: an entry motion
  AnimatorMotionKind kind = AnimatorMotionKind::Any;
  bool value = true;  // for a bool: the value that starts the motion
  Ref<Transform> target;
  std::vector<float> localPosition;  // [x, y, z], or empty to keep the position
  std::vector<float> localEuler;     // degrees [x, y, z], or empty to keep the rotation
  float duration = 1;                // seconds; 0 jumps to the pose
  Binding onEnd;                     // called when the pose is reached
  static void describe(ClassBuilder<AnimatorMotion>& c);
};

// A parameter's value now, as scripts read it: a bool's value, or whether a trigger is set and
// not yet evaluated.
struct AnimatorValue {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Bool;
  bool value = false;
  static void describe(ClassBuilder<AnimatorValue>& c);
};

class Animator : public Component {
 public:
  static void describe(ClassBuilder<Animator>& c);

  void awake() override;
  void update() override;

  void setBool(std::string_view name, bool value);
  // A bool's value, or whether a trigger is set and not yet evaluated; false when unknown. A name
  // that is both reads the bool.
  bool getBool(std::string_view name);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  // setTrigger, as scene data calls it (a motion's onEnd).
  void SetTrigger(const std::string& name) { setTrigger(name); }
  bool hasParameter(std::string_view name) const { return indexOf(name) >= 0; }
  // Every parameter's value: the bools, then the triggers, each in declaration order, so that a
  // walkthrough reading a name that is both reads the bool, as getBool does.
  std::vector<AnimatorValue> values() const;

  // For scenes built in code.
  void addParameter(std::string name, AnimatorParameterKind kind, bool defaultValue = false);
  void addMotion(AnimatorMotion motion);

  // Motions moving now.
  std::size_t runningMotions() const { return running_.size(); }

 private:
  struct Value {
    bool current = false;
    bool seen = false;  // the value at the last evaluation
  };
  struct Running {
    std::size_t motion;
    Vec3 fromPosition, toPosition;
    Quat fromRotation, toRotation;
    double elapsed;
  };

  static constexpr int kEntry = -2;

  int indexOf(std::string_view name) const;  // the first of either kind
  int indexOf(std::string_view name, AnimatorParameterKind kind) const;
  // The motion's parameter, or -1 with the fault that makes it unusable.
  int motionIndexOf(const AnimatorMotion& m, const char*& fault) const;
  // The parameter of that kind, or -1 after logging a scene error.
  int lookUp(std::string_view name, AnimatorParameterKind kind, const char* call);
  void prepare();
  void startMotion(std::size_t m);
  // Moves the running motions; those that reach their pose go to ended_.
  void advance(double dt);
  void callEndings();

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorMotion> motions_;

  std::vector<Value> values_;         // one per parameter
  std::vector<int> motionParameter_;  // one per motion: its parameter, kEntry, -1 when unusable
  bool entered_ = false;              // the entry motions have started
  // Evaluated with no motion left playing, and no parameter set since.
  bool settled_ = false;
  std::vector<Running> running_;
  std::vector<std::size_t> ended_;  // motions that reached their pose this evaluation
};

}  // namespace gw
