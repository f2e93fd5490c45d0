// ScriptPlayer: plays an input script (input_script.h) against whatever scene is loaded. It is no
// component: the headless runner and the desktop client tick it once per frame, before
// Runtime::frame, so what it does is that frame's input. Progress goes to the log: each step as
// it starts, a failure with its reason, the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/input_script.h"
#include "app/path_lookup.h"
#include "app/steering.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace gw {

class Runtime;
class GameObject;

class ScriptPlayer {
 public:
  explicit ScriptPlayer(script::Script script);

  // Runs the script up to the next wait. Call once per frame, before Runtime::frame. False once
  // the script has ended (passed or failed).
  bool tick(Runtime& rt);

  bool finished() const { return finished_; }  // every step passed
  bool failed() const { return failed_; }
  bool stopped() const { return stopped_; }  // ended early by stop()
  bool running() const { return !finished_ && !failed_ && !stopped_; }
  // Why it failed: "step 3 of 12 (/steps/2, press /Canvas/Play): button ... is hidden".
  const std::string& error() const { return error_; }
  std::size_t stepCount() const { return script_.steps.size(); }
  // Steps that have passed.
  std::size_t stepsDone() const { return index_; }
  // The running step: "step 3 of 12 (waitActive /Canvas/Complete)".
  std::string position() const;
  // Lets go of any held input (button, joystick, driving) and ends the script early, unfinished.
  void stop(Runtime& rt);
  // The digests its digest steps printed: (step number, digest).
  const std::vector<std::pair<std::size_t, uint64_t>>& digests() const { return digests_; }

 private:
  enum class Outcome { Waiting, Done, DoneAfterFrame, Failed };

  Outcome run(Runtime& rt, const script::Step& step);
  Outcome waitActive(Runtime& rt, const script::WaitActive& w);
  // What a check finds: it holds, it does not (yet), or it cannot be made at all.
  struct Finding {
    enum class State { Holds, Differs, Fault } state;
    std::string reason;  // why it does not hold, when asked to explain
  };
  // A check waited on is made every frame: the texts of its reason only when they are used.
  Finding check(Runtime& rt, const script::Expect& e, bool explain);
  Outcome expect(Runtime& rt, const script::Expect& e);
  Outcome waitUntil(Runtime& rt, const script::WaitUntil& w);
  Outcome never(Runtime& rt, const script::Never& n);
  Outcome expectPref(Runtime& rt, const script::ExpectPref& e);
  Outcome call(Runtime& rt, const script::Call& c);
  Outcome press(Runtime& rt, const script::Press& p);
  Outcome holdButton(Runtime& rt, const script::HoldButton& h);
  Outcome setValue(Runtime& rt, const script::SetValue& s);
  Outcome joystick(Runtime& rt, const script::HoldJoystick& j);
  Outcome releaseStep(Runtime& rt, const script::Release& r);
  Outcome drive(Runtime& rt, const script::Drive& d);
  Outcome walk(Runtime& rt, const script::Walk& w);
  Outcome goTo(Runtime& rt, const script::GoTo& g);

  Outcome fail(std::string reason);
  GameObject* find(Runtime& rt, const std::string& path);
  GameObject* findJoystick(Runtime& rt, const std::string& target);
  static std::string noJoystick(const std::string& target);
  double elapsed(Runtime& rt) const;
  uint64_t framesRun(Runtime& rt) const;
  bool holdOver(Runtime& rt, const script::HoldFor& h) const;
  bool nextIsFrame() const;
  void releaseJoystick(Runtime& rt, const std::string& target);
  // Lifts the finger off a held button: "" when it let go, else why it failed.
  std::string releaseButton(Runtime& rt, const std::string& path);
  void release(Runtime& rt);

  script::Script script_;
  std::size_t index_ = 0;
  bool stepBegun_ = false;
  bool firstTick_ = false;  // the running step's first tick
  double stepStart_ = 0;
  uint64_t stepStartFrame_ = 0;
  bool started_ = false;
  uint64_t startFrame_ = 0;  // the clock's frame count at the first tick
  std::string reason_;
  bool finished_ = false;
  bool failed_ = false;
  bool stopped_ = false;
  std::string error_;

  // Held input, let go at the end of its step, on failure and on stop.
  std::vector<std::string> heldJoysticks_;
  std::vector<std::string> heldButtons_;  // their paths
  bool holdingDrive_ = false;
  bool holdingWalk_ = false;

  // The steering bot's unsticking: when the mover has not moved for a while it backs off.
  Vec3 progressAt_;
  double progressTime_ = 0;
  double reverseUntil_ = -1;
  ZoneArrival arrival_;
  Ref<GameObject> lastMover_;  // the mover at the last look of a driveTo or walkTo
  std::vector<std::pair<std::size_t, uint64_t>> digests_;
  PathLookup lookup_;
};

}  // namespace gw
