// Running walkthroughs headless, one after another, each in a fresh runtime with a fresh data
// folder (unless --data-dir names one), one line per walkthrough:
//   PASS road-level-0 (83.2 s)
//   FAIL tunnel-level-3 (240.0 s): script unfinished at step 9 of 14 (...): time limit reached
#pragma once

#include <filesystem>
#include <string>

#include "app/options.h"

namespace gw {

struct WalkthroughOutcome {
  std::string name;  // the walkthrough's name, or the file's when it cannot be read
  bool passed = false;
  double seconds = 0;  // game time the run took
  std::string reason;  // why it failed
  std::string line() const;
};

// Runs one walkthrough file; only the data, device, frame-time and ads options of `o` are used.
WalkthroughOutcome runWalkthrough(const std::filesystem::path& file, const AppOptions& o);

// Runs every file of o.walkthroughs and prints a line for each; the exit status is 1 when any
// fails.
int runWalkthroughs(const AppOptions& o);

}  // namespace gw
