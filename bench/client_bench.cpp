// The desktop client's frame at 1280x720 on a private Xvfb display (Mesa's software renderer),
// frame cap off: the shipped menu and every shipped level (the three modes' and the legacy
// campaign's), each beside the floor measured in the same run: the same window cleared, the
// interface's empty frame drawn and presented, with no scene loaded. Reports fps, the median and
// 99th-percentile frame times, their ratio to the floor's, draw calls, heap allocations per frame
// and the level's load (its start and its first drawn frame). A second reference, the floor plus
// one full-screen pass of the cheapest kind (one untextured, unlit, depth-tested quad over the
// window), tells what a single shaded layer of pixels costs on this renderer: every level covers
// the window with ground, sky and meshes at least once, so no 3D frame can come in under the
// floor plus that pass. Its run draws the pass on every other frame, so its cost is told from
// floor frames taken under the same load.
//
// With GROUNDWORKS_BENCH_PARTS set, BM_ClientFrameParts/<level> tells where a level's frame goes:
// each part of the frame (shapes, models, ground, sky, shadow blobs, see-through meshes,
// particles, interface) is left out of every other frame of a run of its own, and its cost is the
// difference of the two medians, also in full-screen passes, and of the process's CPU per frame
// (llvmpipe's threads included), which a loaded machine blurs less.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/client/desktop_client.h"
#include "app/client/gl_api.h"
#include "app/client/gl_program.h"
#include "app/client/scene_renderer.h"
#include "app/startup.h"
#include "level_bench.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "support/allocation_counter.h"
#include "support/shipped_levels.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The display numbers this benchmark may use: 71, else 72, or the one GROUNDWORKS_BENCH_DISPLAY
// names, so two runs on one machine need not race for the same display.
std::vector<int> displays() {
  if (const char* env = std::getenv("GROUNDWORKS_BENCH_DISPLAY"); env && *env)
    return {std::atoi(env)};
  return {71, 72};
}

// Starts Xvfb on the first free display of displays(); its pid, or -1.
pid_t startXvfb() {
  for (int number : displays()) {
    if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
    std::string name = ":" + std::to_string(number);
    const char* argv[] = {"Xvfb",        name.c_str(), "-screen", "0",
                          "1280x720x24", "-nolisten",  "tcp",     nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    bool ok =
        posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    if (!ok) return -1;
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) break;  // it gave up: the display is taken
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ::setenv("DISPLAY", name.c_str(), 1);
        return pid;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  return -1;
}

struct FrameFigures {
  double fps = 0, medianMs = 0, p99Ms = 0, allocsPerFrame = 0, cpuMs = 0, mainMs = 0;
  int drawCalls = 0;
  int allocatingFrames = 0;  // events allocate once; steady frames must not
  double firstFrameMs = 0;   // the models' first reads and GPU buffers, the shaders' first use
  // Medians of the even and the odd measured frames alone: a run that draws the full-screen pass
  // (or leaves a part out) on every other frame has both kinds side by side, under the same load.
  double evenMedianMs = 0, oddMedianMs = 0;
  double evenCpuMs = 0, oddCpuMs = 0;  // the process's CPU per frame, llvmpipe's threads included
};

double msSince(const timespec& a, const timespec& b) {
  return (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
}

double medianMsOf(std::vector<double> t) {
  if (t.empty()) return 0;
  std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
  return t[t.size() / 2] * 1000;
}

// Steps the client's loop: warm-up frames (the first one timed), then `frames` measured ones,
// each after beforeFrame(its number) when given. The warm-up's frames are even in number, so
// frame parity is the same counted from either.
FrameFigures measure(gw::client::DesktopClient& client, int frames,
                     const std::function<void(int)>& beforeFrame = {}) {
  FrameFigures f;
  const auto first = std::chrono::steady_clock::now();
  client.step();
  f.firstFrameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
  for (int i = 1; i < 30; ++i)
    client.step();
  client.clearFrameTimes();
  std::size_t allocations = 0;
  timespec c0{}, c1{}, t0{}, t1{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  double cpuByParity[2] = {0, 0};
  timespec last = c0;
  for (int i = 0; i < frames; ++i) {
    if (beforeFrame) beforeFrame(i);
    const std::size_t before = gw::test::heapAllocations();
    client.step();
    const std::size_t n = gw::test::heapAllocations() - before;
    allocations += n;
    f.allocatingFrames += n != 0;
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    cpuByParity[i % 2] += msSince(last, now);
    last = now;
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
  f.mainMs = msSince(t0, t1) / frames;
  f.cpuMs = msSince(c0, c1) / frames;
  f.evenCpuMs = cpuByParity[0] / ((frames + 1) / 2);
  f.oddCpuMs = frames > 1 ? cpuByParity[1] / (frames / 2) : 0;
  f.allocsPerFrame = static_cast<double>(allocations) / frames;
  std::vector<double> t = client.frameTimes();
  std::vector<double> even, odd;
  for (std::size_t i = 0; i < t.size(); ++i)
    (i % 2 ? odd : even).push_back(t[i]);
  f.evenMedianMs = medianMsOf(even);
  f.oddMedianMs = medianMsOf(odd);
  std::sort(t.begin(), t.end());
  if (t.empty()) return f;
  double total = 0;
  for (double x : t)
    total += x;
  f.fps = static_cast<double>(t.size()) / total;
  f.medianMs = t[t.size() / 2] * 1000;
  f.p99Ms = t[std::min(t.size() - 1, t.size() * 99 / 100)] * 1000;
  f.drawCalls = client.renderer().lastDrawCalls();
  return f;
}

const char* kFlatVertex = R"(#version 330 core
void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
  gl_Position = vec4(corner, 0.5, 1.0);
}
)";

const char* kFlatFragment = R"(#version 330 core
out vec4 outColor;
void main() {
  outColor = vec4(0.4, 0.47, 0.3, 1.0);
}
)";

// One untextured, unlit quad over the whole window, depth-tested and writing depth as an opaque
// scene layer does.
class FullScreenPass {
 public:
  bool init(std::string& error) {
    program_ = gw::client::buildProgram("full-screen pass", kFlatVertex, kFlatFragment, error);
    if (!program_) return false;
    gw::gl::GenVertexArrays(1, &vao_);
    return true;
  }
  void release() {
    gw::gl::DeleteVertexArrays(1, &vao_);
    if (program_) gw::gl::DeleteProgram(program_);
  }
  void draw(int width, int height) const {
    gw::gl::Viewport(0, 0, width, height);
    gw::gl::Enable(GL_DEPTH_TEST);
    gw::gl::DepthFunc(GL_LESS);
    gw::gl::DepthMask(GL_TRUE);
    gw::gl::Disable(GL_BLEND);
    gw::gl::UseProgram(program_);
    gw::gl::BindVertexArray(vao_);
    gw::gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gw::gl::BindVertexArray(0);
    gw::gl::Disable(GL_DEPTH_TEST);
  }

 private:
  GLuint program_ = 0, vao_ = 0;
};

// What a benchmark draws: a scene started as the game would, or nothing (the floor), or nothing
// but the full-screen pass.
struct Shown {
  std::string scene;  // by name
  std::string mode;   // a mode, or "legacy"
  int level = 0;
};

gw::RuntimeOptions runtimeOptions() {
  gw::RuntimeOptions ro;
  ro.assetsDir = gw::defaultAssetsDir();
  ro.dataDir = fs::temp_directory_path() / ("gw-client-bench-" + std::to_string(::getpid()));
  return ro;
}

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// How one client run goes: what it shows, and what it does before each measured frame.
struct Run {
  const Shown* shown = nullptr;  // null: no scene
  bool withPass = false;         // the full-screen pass after the clear of every odd frame
  std::function<void(gw::client::DesktopClient&, int frame)> beforeFrame;
};

struct RunFigures {
  FrameFigures frames;
  double startMs = 0;  // the scene's load, through the game's start
};

// One client on a fresh runtime, as `run` says.
bool figuresOf(const Run& run, int frames, RunFigures& out, std::string& error) {
  gw::RuntimeOptions ro = runtimeOptions();
  bool ok = false;
  {
    gw::Runtime rt(ro);
    std::optional<gw::StartError> refused;
    const auto t0 = std::chrono::steady_clock::now();
    if (run.shown) {
      refused =
          gw::startGame(rt, gw::StartPoint{run.shown->scene, run.shown->mode, run.shown->level});
    }
    out.startMs = msSince(t0);
    if (refused) {
      error = refused->message;
    } else {
      gw::client::ClientOptions co;
      co.frameCap = false;
      auto client = gw::client::DesktopClient::open(rt, co, error);
      FullScreenPass pass;
      if (client && (!run.withPass || pass.init(error))) {
        int drawn = 0;
        if (run.withPass) {
          client->setEmptyFramePass([&pass, &drawn](int w, int h) {
            if (drawn++ % 2) pass.draw(w, h);
          });
        }
        gw::client::DesktopClient& c = *client;
        out.frames = measure(c, frames, [&](int i) {
          if (run.beforeFrame) run.beforeFrame(c, i);
        });
        ok = true;
      }
      if (client) pass.release();
    }
  }
  fs::remove_all(ro.dataDir);
  return ok;
}

constexpr int kFrames = 300;

// Starts Xvfb for the benchmark and stops it at the end.
class BenchDisplay {
 public:
  BenchDisplay() : pid_(startXvfb()) {}
  ~BenchDisplay() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  BenchDisplay(const BenchDisplay&) = delete;
  BenchDisplay& operator=(const BenchDisplay&) = delete;
  bool up(benchmark::State& state) const {
    if (pid_ < 0) {
      state.SkipWithError(
          "Xvfb cannot start on a free display (71, 72 or GROUNDWORKS_BENCH_DISPLAY)");
    }
    return pid_ >= 0;
  }

 private:
  pid_t pid_;
};

// The floor and the full-screen pass of this run, with the pass's cost in ms.
struct Reference {
  FrameFigures floor, onePass;
  double passMs() const { return onePass.oddMedianMs - onePass.evenMedianMs; }
};

bool measureReference(Reference& ref, std::string& error) {
  RunFigures floor, onePass;
  if (!figuresOf(Run{nullptr, false, {}}, kFrames, floor, error) ||
      !figuresOf(Run{nullptr, true, {}}, kFrames, onePass, error))
    return false;
  ref.floor = floor.frames;
  ref.onePass = onePass.frames;
  return true;
}

void reportReference(benchmark::State& state, const Reference& ref) {
  state.counters["floor_main_ms"] = ref.floor.mainMs;
  state.counters["floor_cpu_ms"] = ref.floor.cpuMs;
  state.counters["floor_fps"] = ref.floor.fps;
  state.counters["floor_median_ms"] = ref.floor.medianMs;
  state.counters["floor_p99_ms"] = ref.floor.p99Ms;
  state.counters["fullscreen_pass_median_ms"] = ref.onePass.oddMedianMs;
  state.counters["fullscreen_pass_floor_median_ms"] = ref.onePass.evenMedianMs;
  state.counters["fullscreen_pass_ms"] = ref.passMs();
  state.counters["fullscreen_pass_cpu_ms"] = ref.onePass.oddCpuMs - ref.onePass.evenCpuMs;
  state.counters["fullscreen_pass_to_floor"] =
      ref.onePass.evenMedianMs > 0 ? ref.passMs() / ref.onePass.evenMedianMs : 0;
}

void BM_ClientFrame1280x720(benchmark::State& state, Shown shown) {
  gw::Log::setEcho(false);
  BenchDisplay display;
  if (!display.up(state)) return;
  RunFigures run;
  Reference ref;
  std::string error;
  bool ok = true;
  for (auto _ : state) {
    ok = figuresOf(Run{&shown, false, {}}, kFrames, run, error) && measureReference(ref, error);
    state.SetIterationTime(run.frames.medianMs / 1000);
  }
  if (!ok) {
    state.SkipWithError(("the client did not run: " + error).c_str());
    return;
  }
  const FrameFigures& scene = run.frames;
  state.counters["fps"] = scene.fps;
  state.counters["cpu_ms"] = scene.cpuMs;
  state.counters["main_ms"] = scene.mainMs;
  state.counters["median_ms"] = scene.medianMs;
  state.counters["p99_ms"] = scene.p99Ms;
  state.counters["draw_calls"] = scene.drawCalls;
  state.counters["allocs_per_frame"] = scene.allocsPerFrame;
  state.counters["allocating_frames"] = scene.allocatingFrames;
  state.counters["start_ms"] = run.startMs;
  state.counters["first_frame_ms"] = run.frames.firstFrameMs;
  reportReference(state, ref);
  state.counters["median_to_floor"] =
      ref.floor.medianMs > 0 ? scene.medianMs / ref.floor.medianMs : 0;
  // The frame's cost over the floor in full-screen layers.
  state.counters["fullscreen_passes_beyond_floor"] =
      ref.passMs() > 0 ? (scene.medianMs - ref.floor.medianMs) / ref.passMs() : 0;
}

struct PartName {
  gw::client::RenderPart part;
  const char* name;
};
constexpr PartName kParts[] = {
    {gw::client::kPartShapes, "shapes"},       {gw::client::kPartModels, "models"},
    {gw::client::kPartGround, "ground"},       {gw::client::kPartSky, "sky"},
    {gw::client::kPartBlobs, "blobs"},         {gw::client::kPartSeeThrough, "see_through"},
    {gw::client::kPartParticles, "particles"}, {gw::client::kPartInterface, "interface"},
};

void BM_ClientFrameParts(benchmark::State& state, Shown shown) {
  gw::Log::setEcho(false);
  BenchDisplay display;
  if (!display.up(state)) return;
  Reference ref;
  std::string error;
  bool ok = true;
  double partMs[std::size(kParts)] = {}, partCpuMs[std::size(kParts)] = {};
  double wholeMs = 0;
  for (auto _ : state) {
    ok = measureReference(ref, error);
    for (std::size_t p = 0; ok && p < std::size(kParts); ++p) {
      RunFigures run;
      const unsigned part = kParts[p].part;
      ok = figuresOf(Run{&shown, false,
                         [part](gw::client::DesktopClient& c, int frame) {
                           c.renderer().setSkipped(frame % 2 ? part : 0);
                         }},
                     kFrames, run, error);
      partMs[p] = run.frames.evenMedianMs - run.frames.oddMedianMs;
      partCpuMs[p] = run.frames.evenCpuMs - run.frames.oddCpuMs;
      wholeMs = run.frames.evenMedianMs;
    }
    state.SetIterationTime(wholeMs / 1000);
  }
  if (!ok) {
    state.SkipWithError(("the client did not run: " + error).c_str());
    return;
  }
  reportReference(state, ref);
  state.counters["median_ms"] = wholeMs;
  for (std::size_t p = 0; p < std::size(kParts); ++p) {
    state.counters[std::string(kParts[p].name) + "_ms"] = partMs[p];
    state.counters[std::string(kParts[p].name) + "_cpu_ms"] = partCpuMs[p];
    state.counters[std::string(kParts[p].name) + "_passes"] =
        ref.passMs() > 0 ? partMs[p] / ref.passMs() : 0;
  }
}

// The legacy campaign's levels: those the game starts, from 0 up to the first it refuses.
std::vector<int> legacyLevels() {
  std::vector<int> levels;
  for (int level = 0;; ++level) {
    gw::RuntimeOptions ro = runtimeOptions();
    bool started = false;
    {
      gw::Runtime rt(ro);
      started = !gw::startGame(rt, gw::StartPoint{"", "legacy", level});
    }
    fs::remove_all(ro.dataDir);
    if (!started) return levels;
    levels.push_back(level);
  }
}

}  // namespace

namespace gw::bench {

void registerClientBenchmarks() {
  const bool parts = std::getenv("GROUNDWORKS_BENCH_PARTS") != nullptr;
  auto add = [parts](const std::string& name, Shown shown) {
    benchmark::RegisterBenchmark(("BM_ClientFrame1280x720/" + name).c_str(), BM_ClientFrame1280x720,
                                 shown)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    if (!parts) return;
    benchmark::RegisterBenchmark(("BM_ClientFrameParts/" + name).c_str(), BM_ClientFrameParts,
                                 shown)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  add("menu", {"Menu", "", 0});
  for (const test::ShippedLevel& level : test::shippedLevels(defaultAssetsDir()))
    add(level.name(), {"", level.mode, level.level});
  for (int level : legacyLevels())
    add("legacy-level-" + std::to_string(level), {"", "legacy", level});
}

}  // namespace gw::bench
