// Physics benchmarks: contact detection per physics step for many colliders, most of them still,
// against an all-pairs baseline measured in the same run; one step of a scene with 50 moving
// bodies. Heap allocations per step are counted by the benchmark program's allocation counter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene.h"
#include "support/allocation_counter.h"
#include "support/frame_test_access.h"

namespace {

using gw::BoxCollider;
using gw::Rigidbody;
using gw::Vec3;

constexpr double kDt = 0.02;

// A scene of still boxes in a grid with `moving` bodies driving circles among them.
struct Yard {
  gw::Scene scene{"bench"};
  gw::PhysicsWorld* world = nullptr;
  std::vector<Rigidbody*> bodies;
  std::vector<BoxCollider*> colliders;
  double time = 0;

  Yard(int total, int moving, int triggersEvery = 10) {
    gw::FrameTestAccess::awakeAll(scene);
    world = &scene.system<gw::PhysicsWorld>();
    int still = total - moving;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(still))));
    for (int i = 0; i < still; ++i) {
      gw::GameObject& o = scene.createObject("Still");
      o.transform().setPosition(
          {3.f * static_cast<float>(i % side), 0, 3.f * static_cast<float>(i / side)});
      o.transform().setEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
      auto& c = o.addComponent<BoxCollider>();
      c.setSize({1, 1, 1});
      c.setTrigger(i % triggersEvery == 0);
      colliders.push_back(&c);
    }
    float extent = 3.f * static_cast<float>(side);
    for (int i = 0; i < moving; ++i) {
      gw::GameObject& o = scene.createObject("Mover");
      float k = static_cast<float>(i) / static_cast<float>(moving);
      o.transform().setPosition({extent * k, 0.2f, extent * std::fmod(k * 7.f, 1.f)});
      auto& b = o.addComponent<Rigidbody>();
      auto& c = o.addComponent<BoxCollider>();
      c.setSize({1.5f, 1, 2.5f});
      bodies.push_back(&b);
      colliders.push_back(&c);
    }
  }

  // Drives each body along a circle by setting its velocity, as a vehicle controller would.
  void step() {
    time += kDt;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      double a = time * 0.8 + static_cast<double>(i);
      bodies[i]->setVelocity(
          {static_cast<float>(6 * std::cos(a)), 0, static_cast<float>(6 * std::sin(a))});
    }
    world->physicsStep(scene, kDt);
  }

  // The baseline: every collider's world box, then every pair with a body on a side tested
  // exactly where their bounds overlap.
  std::size_t allPairs() const {
    struct Entry {
      gw::OrientedBox box;
      gw::Aabb aabb;
      const Rigidbody* body;
    };
    std::vector<Entry> entries;
    entries.reserve(colliders.size());
    for (const BoxCollider* c : colliders) {
      gw::OrientedBox b = c->worldBox();
      entries.push_back({b, b.aabb(), c->attachedRigidbody()});
    }
    std::size_t touching = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      for (std::size_t j = i + 1; j < entries.size(); ++j) {
        const Entry& a = entries[i];
        const Entry& b = entries[j];
        if (!a.aabb.grown(gw::kContactSlop).overlaps(b.aabb)) continue;
        if ((!a.body && !b.body) || a.body == b.body) continue;
        touching += gw::overlaps(a.box, b.box);
      }
    }
    return touching;
  }
};

double secondsOf(auto&& f, int reps) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i)
    f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

void BM_ContactDetection(benchmark::State& state) {
  Yard yard(static_cast<int>(state.range(0)), 100);
  for (int i = 0; i < 100; ++i)
    yard.step();  // buffers grow to the scene's needs
  uint64_t steps = 0;
  uint64_t before = gw::test::heapAllocations();
  for (auto _ : state) {
    yard.step();
    ++steps;
  }
  uint64_t allocations = gw::test::heapAllocations() - before;
  double step = secondsOf([&] { yard.step(); }, 200);
  std::size_t pairs = 0;
  double allPairs = secondsOf([&] { pairs = yard.allPairs(); }, 3);
  state.counters["colliders"] = static_cast<double>(yard.colliders.size());
  state.counters["step_us"] = step * 1e6;
  state.counters["all_pairs_us"] = allPairs * 1e6;
  state.counters["speedup"] = allPairs / step;
  state.counters["contacts"] = static_cast<double>(pairs);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_ContactDetection)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A level-sized scene: 50 bodies driving among 400 still colliders, a tenth of them trigger zones.
void BM_PhysicsStepFiftyBodies(benchmark::State& state) {
  Yard yard(450, 50);
  for (int i = 0; i < 100; ++i)
    yard.step();
  uint64_t steps = 0;
  uint64_t before = gw::test::heapAllocations();
  for (auto _ : state) {
    yard.step();
    ++steps;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(gw::test::heapAllocations() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStepFiftyBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
