/*
 * Runs the game loop with no window and turns the outcome into a summary line and an exit status.
 * runHeadless reads the script, prepares the store, builds and starts the runtime, then hands over
 * to runFrames. That loop steps until one of its stop conditions holds and fills the RunReport
 * that is printed. The state digest is taken while the script still holds its input, so the script
 * is stopped only after it.
 */
#include "app/headless_runner.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <limits>

#include "app/script_player.h"
#include "app/startup.h"
#include "app/state_digest.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace gw {
namespace {

constexpr double kDefaultSecondsUnscripted = 60;

void printErrors(const std::vector<LoadError>& errors) {
  for (const LoadError& e : errors)
    Log::error(e.toString());
}

std::string counted(uint64_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::string RunReport::summary() const {
  char time[48];
  std::snprintf(time, sizeof time, "%.1f s game time", gameSeconds);
  std::string s = "summary: " + counted(frames, "frame") + ", " + time + ", " +
                  counted(sceneErrors, "scene error");
  if (!scripted) {
    s += ", no script";
  } else if (scriptPassed) {
    s += ", script passed (" + counted(scriptSteps, "step") + ")";
  } else {
    s += ", script " + scriptError;
  }
  if (quit) s += ", quit requested";
  if (!fatalError.empty()) s += ", fatal error: " + fatalError;
  return s;
}

RunReport runFrames(Runtime& rt, ScriptPlayer* script, RunUntil until, const FrameStep& frame) {
  RunReport r;
  // Scene errors logged before this call are subtracted at the end, so the report counts those of
  // this run alone.
  const std::size_t errorsBefore = Log::count(LogLevel::SceneError);
  const double start = rt.clock().unscaledTime();
  // No limit becomes infinity, so start + limit stays infinite and the time check needs no case of
  // its own.
  const double limit = until.seconds.value_or(std::numeric_limits<double>::infinity());
  Clock& clock = rt.clock();
  for (;;) {
    if (rt.quitRequested()) {
      r.quit = true;
      break;
    }
    if (isDue(start + limit, clock.unscaledTime())) break;
    // Ticked before the frame it drives; failure and end are looked at straight after, so a step
    // that fails here costs no further frame.
    if (script && script->running()) script->tick(rt);
    if (script && script->failed()) break;
    // Without a time limit a finished script ends the run even when scriptEnd is false, or the
    // loop could go on forever.
    if (script && script->finished() && (until.scriptEnd || !until.seconds)) break;
    if (!script && !until.seconds) break;
    try {
      if (frame) {
        frame(rt);
      } else {
        rt.frame();
      }
    } catch (const std::exception& e) {
      r.fatalError = e.what();
      Log::error(std::string("fatal: ") + e.what());
      break;
    }
    // A frame that threw is not counted: the catch has already left the loop.
    ++r.frames;
    if (!rt.activeScene()) {
      r.fatalError = "a scene could not be loaded (see the errors above)";
      break;
    }
  }
  r.gameSeconds = clock.unscaledTime() - start;
  r.sceneErrors = Log::count(LogLevel::SceneError) - errorsBefore;
  // Before the script lets go of what it holds: a recorded session ends with its input held.
  if (until.digest) r.digest = stateDigest(rt);
  if (script) {
    r.scripted = true;
    r.scriptSteps = script->stepCount();
    script->stop(rt);
    r.scriptPassed = script->finished();
    if (script->failed()) r.scriptError = "failed at " + script->error();
    if (script->stopped()) r.scriptError = "unfinished at " + script->position();
  }
  return r;
}

int runHeadless(const AppOptions& options) {
  RuntimeOptions ro = runtimeOptionsFor(options);
  // Script errors end the run before the store is touched or a runtime exists.
  StartScript startScript = loadStartScript(options, ro.assetsDir);
  if (!startScript.errors.empty()) {
    printErrors(startScript.errors);
    std::cout << "summary: not started, the script has " << startScript.errors.size() << " error"
              << (startScript.errors.size() == 1 ? "" : "s") << "\n";
    return 1;
  }
  auto notStarted = [](const StartError& err) {
    Log::error(err.message);
    std::cout << "summary: not started, " << Log::printable(err.message) << "\n";
    return err.exitStatus;
  };
  if (auto err = prepareStore(ro, startScript)) return notStarted(*err);
  checkDataDir(ro);
  Runtime rt(ro);
  if (auto err = startRun(rt, options, startScript)) return notStarted(*err);
  std::optional<ScriptPlayer> player;
  if (startScript.script) player.emplace(std::move(*startScript.script));
  // --max-seconds runs that long, on past the script's end; else the script's end (or the
  // walkthrough's time limit) ends the run. A failed script step ends it either way.
  RunUntil until{options.maxSeconds, !options.maxSeconds, true};
  // Example: no --max-seconds, no time limit and no script gives 60 seconds; with a script but no
  // limit, seconds stays empty and the script's end stops the run.
  if (!until.seconds) until.seconds = startScript.timeLimit;
  if (!until.seconds && !player) until.seconds = kDefaultSecondsUnscripted;
  RunReport report = runFrames(rt, player ? &*player : nullptr, until);
  // The digest can be dereferenced because until asks for it with its third value.
  std::cout << Log::printable(report.summary()) << "\ndigest: " << digestText(*report.digest)
            << std::endl;
  return report.exitStatus();
}

}  // namespace gw
