// Running walkthroughs headless, one after another, each in a fresh runtime on a fresh
// preference store of its own (holding only the preferences it declares), one line per
// walkthrough:
//   PASS road-level-0 (83.2 s of 300 s)
//   FAIL tunnel-level-3 (240.0 s of 240 s): script unfinished at step 9 of 14 (...): time limit
//   reached
#pragma once

#include <filesystem>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/walkthrough.h"

namespace gw {

struct WalkthroughOutcome {
  std::string name;  // the walkthrough's name, or the file's when it cannot be read
  bool passed = false;
  double seconds = 0;  // game time the run took
  double limit = 0;    // game time the walkthrough allows (a level's own time limit); 0 unread
  std::string reason;  // why it failed
  std::string line() const;
};

// Runs one walkthrough file on a fresh store: in the scratch folder o.dataDir/<file stem> (its
// name made safe, scratch_dir.h), emptied first and kept afterwards for a look at its store and
// analytics, or without --data-dir in a temporary folder removed afterwards. Only the data, device,
// frame-time and ads options of `o` are used. `frame`, when given, runs each frame (see runFrames).
WalkthroughOutcome runWalkthrough(const std::filesystem::path& file, const AppOptions& o,
                                  const FrameStep& frame = {});

// Runs a walkthrough on the store in dataDir as that folder holds it, as a later run of the app
// on the same device would, with the walkthrough's declared preferences written over it.
WalkthroughOutcome runWalkthroughOn(Walkthrough w, const AppOptions& o,
                                    const std::filesystem::path& dataDir,
                                    const FrameStep& frame = {});

// Runs every file of o.walkthroughs and prints a line for each; the exit status is 1 when any
// fails.
int runWalkthroughs(const AppOptions& o);

}  // namespace gw
