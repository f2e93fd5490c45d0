// The headless runner: the game with no window, frame by frame, driven by an input script or by
// nothing. It prints progress through the log (scenes loaded, script steps, failures) and ends
// with a one-line summary and the state digest:
//   summary: 1234 frames, 20.6 s game time, 0 scene errors, script passed (12 steps)
//   digest: 9f3c0e1a2b4d5c6e
// Exit status: 0 for a clean run, 1 for a scene error, a failed or unfinished script or a fatal
// error, 2 for a start the command line asked for that cannot be made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/options.h"

namespace gw {

class Runtime;
class ScriptPlayer;

struct RunReport {
  uint64_t frames = 0;
  double gameSeconds = 0;  // unscaled game time the run took
  std::size_t sceneErrors = 0;
  bool quit = false;       // the game asked to quit
  std::string fatalError;  // an error that ended the run
  // The script, when there was one.
  bool scripted = false;
  bool scriptPassed = false;
  std::string scriptError;  // why it failed or where it stopped
  std::size_t scriptSteps = 0;
  // Of the state after the last frame (state_digest.h), when the run was asked for it.
  std::optional<uint64_t> digest;

  bool clean() const {
    return sceneErrors == 0 && fatalError.empty() && (!scripted || scriptPassed);
  }
  int exitStatus() const { return clean() ? 0 : 1; }
  std::string summary() const;
};

struct RunUntil {
  std::optional<double> seconds;  // of unscaled game time; none: no time limit
  bool scriptEnd = true;          // stop once the script has passed
  // Report the state digest: a walk of the whole scene, so only runs that print or compare it
  // ask for it.
  bool digest = false;
};

// Runs frames of a started runtime until the time limit, the script's end (when asked), a failed
// script step, a quit request or a fatal error; with neither a limit nor a script it runs none.
// The script, when given, is ticked before each frame; it is stopped (its input let go) when the
// run ends before it does.
// `frame`, when given, runs each frame in place of Runtime::frame: a caller that measures frames
// wraps the call in its probe.
using FrameStep = std::function<void(Runtime&)>;
RunReport runFrames(Runtime& rt, ScriptPlayer* script, RunUntil until, const FrameStep& frame = {});

// The whole headless run of the command line: runtime, start, script, frames, summary on stdout.
// Returns the exit status.
int runHeadless(const AppOptions& options);

}  // namespace gw
