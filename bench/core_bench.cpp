// Benchmarks of the runtime core: sequences started and finished, sequences resumed after timed
// waits, and one frame of a scene with many updating components. Each figure is measured beside a
// floor timed in the same run (a bare pooled coroutine, a bare loop of virtual calls), and the
// counters report both and their ratio, so the ratio holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "support/allocation_counter.h"
#include "support/frame_test_access.h"

using gw::test::heapAllocations;

namespace {

using Clock = std::chrono::steady_clock;

double nanosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
}

// The floor for sequences: a minimal coroutine whose frames come from the same pool.
struct BareTask {
  struct promise_type {
    static void* operator new(std::size_t n) { return gw::poolAllocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { gw::poolRelease(p, n); }
    BareTask get_return_object() {
      return {std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
  std::coroutine_handle<promise_type> h;
};

[[gnu::noinline, gnu::aligned(64)]] BareTask bareOneFrame(int& steps) {
  ++steps;
  co_await std::suspend_always{};
  ++steps;
}

[[gnu::noinline]] BareTask bareForever(int& steps) {
  for (;;) {
    ++steps;
    co_await std::suspend_always{};
  }
}

struct Sequences : gw::Component {
  int steps = 0;
  [[gnu::aligned(64)]] gw::Task OneFrame() {
    ++steps;
    co_await gw::nextFrame();
    ++steps;
  }
  gw::Task Every(double seconds) {
    for (;;) {
      ++steps;
      co_await gw::wait(seconds);
    }
  }
};

// A scene with one active object holding the sequences, outside any runtime.
struct SequenceScene {
  gw::Scene scene{"bench"};
  Sequences* owner;
  uint64_t frame = 0;
  SequenceScene() {
    gw::FrameTestAccess::awakeAll(scene);
    owner = &scene.createObject("Owner").addComponent<Sequences>();
  }
  void nextFrame(double dt) {
    ++frame;
    gw::FrameTestAccess::beginFrame(scene, frame, static_cast<double>(frame) * dt);
  }
};

void setCounter(benchmark::State& state, const char* name, double value) {
  state.counters[name] = benchmark::Counter(value);
}

// The timed loops of the start-and-finish benchmark are functions of their own, never inlined
// and aligned alike: the figures then follow the code they run, not where the linker happened to
// place the benchmark's loops (a shift of 32 bytes moved the bare floor by 15%).
[[gnu::noinline, gnu::aligned(64)]] void startSequences(Sequences& owner, int count) {
  for (int i = 0; i < count; ++i)
    owner.startSequence(owner.OneFrame());
}
[[gnu::noinline, gnu::aligned(64)]] void finishSequences(gw::Scene& scene) {
  gw::FrameTestAccess::resumeDueSequences(scene);
}
[[gnu::noinline, gnu::aligned(64)]] void startBare(BareTask* tasks, int count, int& steps) {
  for (int i = 0; i < count; ++i) {
    tasks[i] = bareOneFrame(steps);
    tasks[i].h.resume();
  }
}
[[gnu::noinline, gnu::aligned(64)]] void finishBare(BareTask* tasks, int count) {
  for (int i = 0; i < count; ++i) {
    tasks[i].h.resume();
    tasks[i].h.destroy();
  }
}

// Start (the call that starts it, running step 0 to its nextFrame) and finish (the frame's resume
// that runs the last step and frees it) of a one-frame sequence, beside the same for the bare
// pooled coroutine.
void BM_SequenceStartFinish(benchmark::State& state) {
  constexpr int kBatch = 256;
  SequenceScene s;
  std::vector<BareTask> bare(kBatch);
  int bareSteps = 0;
  double startNs = 0, finishNs = 0, bareStartNs = 0, bareFinishNs = 0;
  std::size_t allocations = 0, items = 0;
  auto batch = [&](bool measure) {
    s.nextFrame(1.0 / 60);
    std::size_t before = heapAllocations();
    auto t0 = Clock::now();
    startSequences(*s.owner, kBatch);
    double start = nanosSince(t0);
    s.nextFrame(1.0 / 60);
    t0 = Clock::now();
    finishSequences(s.scene);
    double finish = nanosSince(t0);
    std::size_t allocated = heapAllocations() - before;

    t0 = Clock::now();
    startBare(bare.data(), kBatch, bareSteps);
    double bareStart = nanosSince(t0);
    t0 = Clock::now();
    finishBare(bare.data(), kBatch);
    double bareFinish = nanosSince(t0);
    if (!measure) return start + finish;
    startNs += start;
    finishNs += finish;
    bareStartNs += bareStart;
    bareFinishNs += bareFinish;
    allocations += allocated;
    items += kBatch;
    return start + finish;
  };
  batch(false);  // twice, to grow the pools and both halves of each swapped list:
  batch(false);  // steady state from here on
  for (auto _ : state)
    state.SetIterationTime(batch(true) * 1e-9);
  double n = static_cast<double>(items);
  setCounter(state, "start_ns", startNs / n);
  setCounter(state, "finish_ns", finishNs / n);
  setCounter(state, "bare_start_ns", bareStartNs / n);
  setCounter(state, "bare_finish_ns", bareFinishNs / n);
  setCounter(state, "allocs_per_seq", static_cast<double>(allocations) / n);
  setCounter(state, "ratio_to_bare", (startNs + finishNs) / (bareStartNs + bareFinishNs));
  state.SetItemsProcessed(static_cast<int64_t>(items));
  benchmark::DoNotOptimize(s.owner->steps + bareSteps);
}
BENCHMARK(BM_SequenceStartFinish)->UseManualTime();

// Sequences that wait a frame's worth of seconds in a loop, so every one resumes every frame.
void BM_SequenceTimedResume(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  constexpr double kDt = 1.0 / 60;
  SequenceScene s;
  s.nextFrame(kDt);
  for (int i = 0; i < count; ++i)
    s.owner->startSequence(s.owner->Every(kDt));
  std::vector<BareTask> bare(static_cast<std::size_t>(count));
  int bareSteps = 0;
  for (auto& b : bare)
    b = bareForever(bareSteps);
  for (int warm = 0; warm < 2; ++warm) {
    s.nextFrame(kDt);
    gw::FrameTestAccess::resumeDueSequences(s.scene);
  }
  double resumeNs = 0, bareNs = 0;
  std::size_t allocations = 0, items = 0;
  for (auto _ : state) {
    s.nextFrame(kDt);
    std::size_t before = heapAllocations();
    auto t0 = Clock::now();
    gw::FrameTestAccess::resumeDueSequences(s.scene);
    double frame = nanosSince(t0);
    allocations += heapAllocations() - before;
    t0 = Clock::now();
    for (auto& b : bare)
      b.h.resume();
    bareNs += nanosSince(t0);
    resumeNs += frame;
    items += static_cast<std::size_t>(count);
    state.SetIterationTime(frame * 1e-9);
  }
  for (auto& b : bare)
    b.h.destroy();
  double n = static_cast<double>(items);
  setCounter(state, "resume_ns", resumeNs / n);
  setCounter(state, "bare_resume_ns", bareNs / n);
  setCounter(state, "allocs_per_resume", static_cast<double>(allocations) / n);
  setCounter(state, "ratio_to_bare", resumeNs / bareNs);
  state.SetItemsProcessed(static_cast<int64_t>(items));
  benchmark::DoNotOptimize(s.owner->steps + bareSteps);
}
BENCHMARK(BM_SequenceTimedResume)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();

// Four update classes, so a frame's update list has four buckets.
template <int K>
struct Updater : gw::Component {
  uint64_t ticks = 0;
  void update() override { ticks += K + 1; }
};

// One frame of a scene whose 10,000 active objects each hold one updating component, of four
// classes mixed in an irregular scene order; beside a bare loop of virtual calls over the same
// components in scene order.
void BM_FrameOf10kUpdaters(benchmark::State& state) {
  constexpr int kObjects = 10000;
  std::vector<gw::Component*> inSceneOrder;
  gw::Runtime rt;
  rt.scenes().setBuildList({gw::BuildEntry{"bench", {}, [&](gw::Scene& s) {
                                             uint32_t lcg = 12345;
                                             for (int i = 0; i < kObjects; ++i) {
                                               lcg = lcg * 1664525u + 1013904223u;
                                               auto& o = s.createObject("O");
                                               gw::Component* c = nullptr;
                                               switch (lcg >> 30) {
                                                 case 0:
                                                   c = &o.addComponent<Updater<0>>();
                                                   break;
                                                 case 1:
                                                   c = &o.addComponent<Updater<1>>();
                                                   break;
                                                 case 2:
                                                   c = &o.addComponent<Updater<2>>();
                                                   break;
                                                 default:
                                                   c = &o.addComponent<Updater<3>>();
                                                   break;
                                               }
                                               inSceneOrder.push_back(c);
                                             }
                                           }}});
  rt.scenes().loadNow(0);
  rt.frame();  // starts
  rt.frame();
  double frameNs = 0, bareNs = 0;
  std::size_t allocations = 0, items = 0;
  for (auto _ : state) {
    std::size_t before = heapAllocations();
    auto t0 = Clock::now();
    rt.frame();
    double frame = nanosSince(t0);
    allocations += heapAllocations() - before;
    t0 = Clock::now();
    for (gw::Component* c : inSceneOrder)
      c->update();
    bareNs += nanosSince(t0);
    frameNs += frame;
    items += kObjects;
    state.SetIterationTime(frame * 1e-9);
  }
  double n = static_cast<double>(items);
  setCounter(state, "frame_ns_per_component", frameNs / n);
  setCounter(state, "bare_virtual_ns_per_component", bareNs / n);
  setCounter(state, "allocs_per_frame", static_cast<double>(allocations) * kObjects / n);
  setCounter(state, "ratio_to_bare", frameNs / bareNs);
  state.SetItemsProcessed(static_cast<int64_t>(items));
}
BENCHMARK(BM_FrameOf10kUpdaters)->UseManualTime();

}  // namespace
