#include "shipped_levels.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "allocation_counter.h"
#include "app/headless_runner.h"
#include "app/scratch_dir.h"
#include "app/startup.h"
#include "app/walkthrough_runner.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sequence.h"

namespace gw::test {
namespace {

using Clock = std::chrono::steady_clock;

// A data folder of the process's own, removed with the process. Each play has a folder below it,
// emptied in place before each use: a play repeated by the benchmarks then makes and removes only
// the store's files, not the folder's entry too.
class ScratchDir {
 public:
  ScratchDir()
      : path_(std::filesystem::temp_directory_path() /
              ("gw-shipped-levels-" + std::to_string(::getpid()))) {}
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // The folder that holds the plays' folders, made when missing.
  const std::filesystem::path& root() {
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    return path_;
  }
  // The play's own folder, empty.
  std::filesystem::path emptied(const std::string& name) {
    std::filesystem::path dir = root() / name;
    prepareScratchDir(dir);
    return dir;
  }

 private:
  std::filesystem::path path_;
};

ScratchDir& scratch() {
  static ScratchDir dir;
  return dir;
}

// Sanitizer builds take every coroutine frame from the heap, to catch a use after a sequence's
// end; those allocations are the pool's, which reuses frames in the release build.
std::size_t poolFrames() {
#if defined(__SANITIZE_ADDRESS__)
  return poolHeapAllocations();
#else
  return 0;
#endif
}

// Times each frame and counts what it allocates.
class FrameProbe {
 public:
  FrameProbe(LevelPlay& out, std::optional<std::size_t> stackAtFrame, Clock::time_point start)
      : out_(out), stackAtFrame_(stackAtFrame), start_(start) {
    out_.frames.reserve(1 << 16);
  }
  void operator()(Runtime& rt) {
    const bool record = stackAtFrame_ == out_.frames.size();
    if (record) armAllocationStack();
    const std::size_t before = heapAllocations() - poolFrames();
    const Clock::time_point t0 = Clock::now();
    if (out_.frames.empty()) out_.startSeconds = std::chrono::duration<double>(t0 - start_).count();
    rt.frame();
    const Clock::time_point t1 = Clock::now();
    const std::size_t allocations = heapAllocations() - poolFrames() - before;
    if (record) {
      disarmAllocationStack();
      out_.allocationStack = allocationStack();
    }
    out_.frames.push_back(
        {std::chrono::duration<double, std::micro>(t1 - t0).count(), allocations});
    lastFrameEnd_ = t1;
  }
  std::optional<Clock::time_point> lastFrameEnd() const { return lastFrameEnd_; }

 private:
  LevelPlay& out_;
  std::optional<std::size_t> stackAtFrame_;
  Clock::time_point start_;
  std::optional<Clock::time_point> lastFrameEnd_;
};

void playIdle(const ShippedLevel& level, LevelPlay& out, FrameProbe& probe) {
  RuntimeOptions ro;
  ro.assetsDir = defaultAssetsDir();
  ro.dataDir = scratch().emptied(level.name());
  ro.scratchStore = true;
  Runtime rt(ro);
  if (auto err = startGame(rt, StartPoint{"", level.mode, level.level})) {
    out.reason = err->message;
    return;
  }
  RunReport r = runFrames(rt, nullptr, RunUntil{kIdleSeconds, true}, std::ref(probe));
  out.gameSeconds = r.gameSeconds;
  out.passed = r.clean();
  if (!out.passed) out.reason = r.summary();
}

}  // namespace

std::vector<ShippedLevel> shippedLevels(const std::filesystem::path& assetsDir) {
  return gw::shippedLevels(assetsDir, scratch().root() / "starts");
}

std::size_t LevelPlay::allocatingSteadyFrames() const {
  if (frames.empty()) return 0;
  return static_cast<std::size_t>(std::count_if(
      frames.begin() + 1, frames.end(), [](const FrameSample& f) { return f.allocations; }));
}

std::size_t LevelPlay::steadyAllocations() const {
  std::size_t n = 0;
  for (std::size_t i = 1; i < frames.size(); ++i)
    n += frames[i].allocations;
  return n;
}

std::optional<std::size_t> LevelPlay::recurringAllocations(std::size_t window,
                                                           std::size_t most) const {
  std::size_t inWindow = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    inWindow += frames[i].allocations != 0;
    if (i >= window + 1) inWindow -= frames[i - window].allocations != 0;
    if (inWindow > most) {
      const std::size_t from = i >= window ? i - window + 1 : 1;
      for (std::size_t j = from; j <= i; ++j) {
        if (frames[j].allocations) return j;
      }
    }
  }
  return std::nullopt;
}

LevelPlay playLevel(const ShippedLevel& level, std::optional<std::size_t> stackAtFrame) {
  const Clock::time_point t0 = Clock::now();
  LevelPlay out;
  FrameProbe probe(out, stackAtFrame, t0);
  if (level.walkthrough.empty()) {
    playIdle(level, out, probe);
  } else {
    AppOptions o;
    // The walkthrough empties its own folder below this one.
    o.dataDir = scratch().root();
    WalkthroughOutcome r = runWalkthrough(level.walkthrough, o, std::ref(probe));
    out.passed = r.passed;
    out.reason = r.reason;
    out.gameSeconds = r.seconds;
  }
  const Clock::time_point t1 = Clock::now();
  out.wallSeconds = std::chrono::duration<double>(t1 - t0).count();
  if (probe.lastFrameEnd())
    out.teardownSeconds = std::chrono::duration<double>(t1 - *probe.lastFrameEnd()).count();
  return out;
}

}  // namespace gw::test
