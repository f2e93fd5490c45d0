/*
 * Plays walkthrough files headless and turns each run into one outcome with a printable line. Each
 * file is parsed, given a data folder, and then played in a runtime that lives only for that run.
 * A failure at any of these stages returns early with passed still false and the reason filled in,
 * so one bad file does not keep the next from running.
 */
#include "app/walkthrough_runner.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include "app/headless_runner.h"
#include "app/scratch_dir.h"
#include "app/script_player.h"
#include "app/startup.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace gw {
namespace {

// Expects a run that was not clean: what is neither a fatal error nor a failed script is put down
// to scene errors. The most telling cause wins, so a quit is named before the time limit.
std::string failureReason(const RunReport& r, double timeLimit) {
  if (!r.fatalError.empty()) return "fatal error: " + r.fatalError;
  if (r.scripted && !r.scriptPassed) {
    std::string s = "script " + r.scriptError;
    if (r.quit) return s + ": the game quit";
    // A script that failed at a step has another text; only one starting with "unfinished" is
    // blamed on the limit.
    if (r.scriptError.rfind("unfinished", 0) == 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, ": time limit of %.1f s reached", timeLimit);
      s += buf;
    }
    return s;
  }
  return std::to_string(r.sceneErrors) + " scene error" + (r.sceneErrors == 1 ? "" : "s");
}

}  // namespace

// Only the numbers go through the fixed buffer, so a long name or reason is not cut. 83.2 of 300
// gives " (83.2 s of 300 s)".
std::string WalkthroughOutcome::line() const {
  char buf[48];
  if (limit > 0) {
    std::snprintf(buf, sizeof buf, " (%.1f s of %g s)", seconds, limit);
  } else {
    std::snprintf(buf, sizeof buf, " (%.1f s)", seconds);
  }
  return (passed ? "PASS " : "FAIL ") + name + buf + (passed ? "" : ": " + reason);
}

WalkthroughOutcome runWalkthrough(const std::filesystem::path& file, const AppOptions& o,
                                  const FrameStep& frame) {
  WalkthroughOutcome out;
  out.name = file.stem().string();
  WalkthroughRead read = readWalkthroughFile(file);
  if (!read.ok()) {
    for (const LoadError& e : read.errors)
      Log::error(e.toString());
    // The outcome has room for one reason: with three errors it is the first and "(and 2 more)",
    // while the log gets them all.
    out.reason = read.errors.front().toString();
    if (read.errors.size() > 1)
      out.reason += " (and " + std::to_string(read.errors.size() - 1) + " more)";
    return out;
  }
  Log::info("walkthrough " + read.walkthrough.name + " (" + file.string() + ")");
  // Declared out here so that the temporary folder outlasts the runtime, which is gone when
  // runWalkthroughOn returns.
  std::optional<TempScratchDir> temp;
  std::filesystem::path dataDir;
  if (o.dataDir.empty()) {
    dataDir = temp.emplace("walkthrough").path();
    if (dataDir.empty()) {
      out.name = read.walkthrough.name;
      out.reason = "cannot make a temporary data folder";
      return out;
    }
  } else {
    dataDir = o.dataDir / scratchFolderName(file.stem().string());
    if (auto error = prepareScratchDir(dataDir)) {
      out.name = read.walkthrough.name;
      out.reason = "the data folder cannot be used: " + *error;
      return out;
    }
  }
  return runWalkthroughOn(std::move(read.walkthrough), o, dataDir, frame);
}

WalkthroughOutcome runWalkthroughOn(Walkthrough w, const AppOptions& o,
                                    const std::filesystem::path& dataDir, const FrameStep& frame) {
  WalkthroughOutcome out;
  out.name = w.name;
  out.limit = w.timeLimit;
  RuntimeOptions ro = runtimeOptionsFor(o);
  ro.dataDir = dataDir;
  ro.scratchStore = true;
  if (w.deviceMemoryMb > 0) ro.deviceMemoryMb = w.deviceMemoryMb;
  Runtime rt(ro);
  // The preferences go in before the game starts, so that the first scene already finds them.
  if (auto error = storeDeclaredPrefs(rt.prefs(), w.prefs)) {
    out.reason = *error;
    return out;
  }
  if (auto err = startGame(rt, w.start)) {
    out.reason = err->message;
    return out;
  }
  ScriptPlayer player(std::move(w.script));
  // Only the script was moved out of w; its time limit is still valid here and below.
  RunReport r = runFrames(rt, &player, RunUntil{w.timeLimit, true}, frame);
  out.seconds = r.gameSeconds;
  out.passed = r.clean();
  if (!out.passed) out.reason = failureReason(r, w.timeLimit);
  return out;
}

int runWalkthroughs(const AppOptions& o) {
  int failures = 0;
  for (const auto& file : o.walkthroughs) {
    WalkthroughOutcome result = runWalkthrough(file, o);
    if (!result.passed) ++failures;
    // Flushed per walkthrough, so finished results are visible while a later one still runs.
    std::cout << Log::printable(result.line()) << std::endl;
  }
  if (o.walkthroughs.size() > 1) {
    std::cout << (o.walkthroughs.size() - failures) << " passed, " << failures << " failed"
              << std::endl;
  }
  return failures ? 1 : 0;
}

}  // namespace gw
