// The shipped game, measured headless:
//  - each level's logic frame (Runtime::frame, no drawing) while its walkthrough plays it (or,
//    without one, while it runs idle): median, p99 and worst microseconds, heap allocations per
//    steady frame, and game seconds per wall second (of the whole play, of its frames, of its
//    steady frames); beside the floor, a frame of an empty scene;
//  - the whole walkthrough folder run by the game's own executable on one core: wall time and
//    peak resident memory; beside the floor, the same executable showing the splash for a second;
//  - each scene of the build list, from "load scene N" to the end of its first frame; beside the
//    floor, the same for an empty scene.
#include "level_bench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "child_launcher.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "support/shipped_levels.h"

namespace gw::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The value below which `share` of the sorted values lie.
double quantile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  auto i = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

void counter(benchmark::State& state, const char* name, double value) {
  state.counters[name] = benchmark::Counter(value);
}

// The floor of a logic frame: the runtime's frame of a scene with nothing in it, median µs.
double emptyFrameMicros() {
  Runtime rt;
  rt.scenes().setBuildList({BuildEntry{"empty", {}, [](Scene&) {}}});
  rt.scenes().loadNow(0);
  std::vector<double> t;
  t.reserve(2000);
  for (int i = 0; i < 2000; ++i) {
    auto t0 = Clock::now();
    rt.frame();
    t.push_back(secondsSince(t0) * 1e6);
  }
  std::sort(t.begin(), t.end());
  return quantile(t, 0.5);
}

// Plays per level: the figures are the median play's, so one noisy run, or the one-off costs of
// a process's first play (its first reads of the menu, the prefabs and the walkthrough), do not
// stand for the level.
constexpr int kPlaysPerLevel = 5;

void BM_LevelLogicFrame(benchmark::State& state, const test::ShippedLevel& level) {
  Log::setEcho(false);
  std::vector<test::LevelPlay> plays;
  for (auto _ : state) {
    plays.push_back(test::playLevel(level));
    state.SetIterationTime(plays.back().wallSeconds);
  }
  std::sort(plays.begin(), plays.end(), [](const test::LevelPlay& a, const test::LevelPlay& b) {
    return a.wallSeconds < b.wallSeconds;
  });
  const test::LevelPlay& play = plays[plays.size() / 2];
  for (const test::LevelPlay& p : plays)
    if (!p.passed) state.SkipWithError((level.name() + ": " + p.reason).c_str());
  std::vector<double> steady;
  steady.reserve(play.frames.size());
  for (std::size_t i = 1; i < play.frames.size(); ++i)
    steady.push_back(play.frames[i].micros);
  std::sort(steady.begin(), steady.end());
  const double floor = emptyFrameMicros();
  const double median = quantile(steady, 0.5);
  counter(state, "walkthrough", level.walkthrough.empty() ? 0 : 1);
  counter(state, "frames", static_cast<double>(play.frames.size()));
  counter(state, "median_us", median);
  counter(state, "p99_us", quantile(steady, 0.99));
  counter(state, "worst_us", steady.empty() ? 0 : steady.back());
  counter(state, "first_frame_us", play.frames.empty() ? 0 : play.frames[0].micros);
  counter(state, "floor_empty_frame_us", floor);
  counter(state, "median_to_floor", floor > 0 ? median / floor : 0);
  counter(state, "allocs_per_steady_frame",
          play.steadyFrames() ? static_cast<double>(play.steadyAllocations()) /
                                    static_cast<double>(play.steadyFrames())
                              : 0);
  counter(state, "allocating_steady_frames", static_cast<double>(play.allocatingSteadyFrames()));
  counter(state, "game_seconds", play.gameSeconds);
  counter(state, "x_real_time", play.wallSeconds > 0 ? play.gameSeconds / play.wallSeconds : 0);
  // The frames alone, without the start, the store and the script's ticks.
  double frameSeconds = 0;
  for (const test::FrameSample& f : play.frames)
    frameSeconds += f.micros * 1e-6;
  counter(state, "x_real_time_frames", frameSeconds > 0 ? play.gameSeconds / frameSeconds : 0);
  // The rest of the wall time: the start before the first frame, the script's ticks and the
  // store's writes between frames, and the teardown after the last.
  counter(state, "start_ms", play.startSeconds * 1e3);
  // Frames past 100 µs: scene loads, store writes and other one-off work inside a frame.
  double eventSeconds = 0;
  std::size_t eventFrames = 0;
  for (const test::FrameSample& f : play.frames) {
    if (f.micros <= 100) continue;
    eventSeconds += f.micros * 1e-6;
    ++eventFrames;
  }
  counter(state, "event_frames", static_cast<double>(eventFrames));
  counter(state, "event_frames_ms", eventSeconds * 1e3);
  // The steady frames alone: what the runtime's frame costs, the loads and writes set apart.
  const double steadySeconds = frameSeconds - eventSeconds;
  counter(state, "x_real_time_steady_frames",
          steadySeconds > 0 ? play.gameSeconds / steadySeconds : 0);
  counter(state, "between_frames_ms",
          (play.wallSeconds - play.startSeconds - frameSeconds - play.teardownSeconds) * 1e3);
  // After the last frame: the runtime's teardown of the scene, the store's and the data folder's.
  counter(state, "teardown_ms", play.teardownSeconds * 1e3);
  counter(state, "floor_x_real_time", floor > 0 ? 1e6 / 60 / floor : 0);
}

fs::path gameExecutable() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "groundworks";
}

// Runs the game's executable on the CPU this process is on, output discarded.
ChildRun runGame(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {gameExecutable().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return runChild(argv, ::sched_getcpu());
}

void BM_WalkthroughFolder(benchmark::State& state) {
  std::vector<std::string> args = {"walkthrough"};
  for (const auto& entry : fs::directory_iterator(defaultAssetsDir() / "walkthroughs")) {
    if (entry.path().extension() == ".json") args.push_back(entry.path().string());
  }
  std::sort(args.begin() + 1, args.end());
  const fs::path data =
      fs::temp_directory_path() / ("gw-bench-floor-" + std::to_string(::getpid()));
  ChildRun run, floor;
  for (auto _ : state) {
    run = runGame(args);
    state.SetIterationTime(run.wallSeconds);
  }
  floor = runGame(
      {"--headless", "--scene", "Splash", "--max-seconds", "1", "--data-dir", data.string()});
  fs::remove_all(data);
  if (!run.ok || run.exitStatus != 0) state.SkipWithError("a walkthrough failed");
  counter(state, "walkthroughs", static_cast<double>(args.size() - 1));
  counter(state, "wall_s", run.wallSeconds);
  counter(state, "peak_mb", run.peakMb);
  counter(state, "floor_wall_s", floor.wallSeconds);
  counter(state, "floor_peak_mb", floor.peakMb);
}

// From the call that loads the scene to the end of its first frame, median of the repetitions.
double loadToFirstFrame(Runtime& rt, int index) {
  const auto t0 = Clock::now();
  rt.scenes().loadNow(index);
  rt.frame();
  return secondsSince(t0);
}

void BM_SceneLoad(benchmark::State& state, int index) {
  Log::setEcho(false);
  RuntimeOptions ro;
  ro.assetsDir = defaultAssetsDir();
  ro.dataDir = fs::temp_directory_path() / ("gw-bench-load-" + std::to_string(::getpid()));
  std::vector<double> loads, floors;
  {
    Runtime rt(ro);
    rt.scenes().loadBuildList(ro.assetsDir / "scenes" / "build.json");
    // A mode's scene is loaded as the menu loads it, with the mode and its first level chosen;
    // the choice a run made before (another mode's level, say) would fail the scene's start.
    for (const std::string& mode : kModes) {
      if (!startGame(rt, StartPoint{"", mode, 0}) && rt.scenes().activeBuildIndex() == index) break;
    }
    const std::size_t errorsBefore = Log::count(LogLevel::SceneError);
    for (auto _ : state) {
      double s = loadToFirstFrame(rt, index);
      loads.push_back(s * 1e3);
      state.SetIterationTime(s);
    }
    if (!rt.activeScene()) state.SkipWithError("the scene did not load");
    if (Log::count(LogLevel::SceneError) != errorsBefore)
      state.SkipWithError("the scene reported scene errors as it loaded");
  }
  {
    Runtime rt(ro);
    rt.scenes().setBuildList({BuildEntry{"empty", {}, [](Scene&) {}}});
    for (int i = 0; i < 20; ++i)
      floors.push_back(loadToFirstFrame(rt, 0) * 1e3);
  }
  fs::remove_all(ro.dataDir);
  std::sort(loads.begin(), loads.end());
  std::sort(floors.begin(), floors.end());
  counter(state, "median_ms", quantile(loads, 0.5));
  counter(state, "floor_empty_scene_ms", quantile(floors, 0.5));
}

std::vector<std::string> buildListNames() {
  // The list names its files below the assets folder, so the runtime must know it.
  RuntimeOptions ro;
  ro.assetsDir = defaultAssetsDir();
  Runtime rt(ro);
  if (!rt.scenes().loadBuildList(defaultAssetsDir() / "scenes" / "build.json")) return {};
  std::vector<std::string> names;
  for (const BuildEntry& e : rt.scenes().buildList())
    names.push_back(e.name);
  return names;
}

}  // namespace

void registerShippedBenchmarks() {
  Log::setEcho(false);
  static const std::vector<test::ShippedLevel> levels = test::shippedLevels(defaultAssetsDir());
  for (const test::ShippedLevel& level : levels) {
    benchmark::RegisterBenchmark(("BM_LevelLogicFrame/" + level.name()).c_str(), BM_LevelLogicFrame,
                                 level)
        ->Iterations(kPlaysPerLevel)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_WalkthroughFolder", BM_WalkthroughFolder)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  const std::vector<std::string> scenes = buildListNames();
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    benchmark::RegisterBenchmark(("BM_SceneLoad/" + scenes[i]).c_str(), BM_SceneLoad,
                                 static_cast<int>(i))
        ->Iterations(10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace gw::bench
