// The shipped levels (app/shipped_levels.h) and a measured play of each: every level that a mode's
// scene holds a record for, played headless by its walkthrough (<mode>-level-<N>.json) when one is
// shipped, else left running with no input for a while, each frame's logic (Runtime::frame, no
// drawing) timed and its heap allocations counted. Shared by the end-to-end tests and the
// benchmarks, so both pick up a level as soon as it ships.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shipped_levels.h"

namespace gw::test {

using ::gw::kModes;
using ::gw::ShippedLevel;

// The levels of every mode in mode and level order: those whose start the game accepts, as the
// menu would start them, and those a level walkthrough is shipped for.
std::vector<ShippedLevel> shippedLevels(const std::filesystem::path& assetsDir);

// Game time a level without a walkthrough runs: its intro and first instruction.
constexpr double kIdleSeconds = 30;

struct FrameSample {
  double micros = 0;
  std::size_t allocations = 0;
};

struct LevelPlay {
  bool passed = false;
  std::string reason;  // why it failed
  double gameSeconds = 0;
  double wallSeconds = 0;   // the whole play: start, script and frames
  double startSeconds = 0;  // from the call to the level's first frame: data folder, store, load
  // From the last frame's end to the play's end: the scene's teardown, the runtime's and the
  // store's.
  double teardownSeconds = 0;
  // Every frame of the level scene. The first runs the starts of the scene's components; the
  // steady frames follow it.
  std::vector<FrameSample> frames;
  // Where the first allocation of the frame asked for was made.
  std::string allocationStack;

  std::size_t steadyFrames() const { return frames.empty() ? 0 : frames.size() - 1; }
  std::size_t allocatingSteadyFrames() const;
  std::size_t steadyAllocations() const;
  // The first steady frame from which allocations recur: more than `most` of the `window` frames
  // starting there allocate. None when allocations only come with events.
  std::optional<std::size_t> recurringAllocations(std::size_t window, std::size_t most) const;
};

// Plays the level; with stackAtFrame, records the stack of that frame's first allocation (the
// game is deterministic, so a second play allocates in the same frames).
LevelPlay playLevel(const ShippedLevel& level, std::optional<std::size_t> stackAtFrame = {});

}  // namespace gw::test
