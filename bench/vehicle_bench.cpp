// Vehicle benchmark: one physics step (every component's fixed update, then the physics) of a
// scene with 50 vehicles driving on a flat ground slab inside four walls with a few walls in the
// arena. The player's input (full throttle, some steering) reaches the active vehicle; the other
// 49 run the same car model with no input, coasting along their heading at 12 m/s, so every
// body moves every step. Vehicles are put back on their start grid every 250 steps (outside the
// timing) so the run does not end with all of them parked against the walls.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/frame_test_access.h"

namespace {

using gw::Vec3;

constexpr int kVehicles = 50;
constexpr int kStepsPerRound = 250;
constexpr float kCoastSpeed = 12;

struct Start {
  Vec3 position;
  float yaw;
};

void addWall(gw::Scene& s, Vec3 center, Vec3 size) {
  gw::GameObject& w = s.createObject("Wall");
  w.transform().setPosition(center);
  w.addComponent<gw::BoxCollider>().setSize(size);
}

struct Arena {
  std::vector<gw::Rigidbody*> bodies;
  std::vector<Start> starts;

  void build(gw::Scene& s) {
    addWall(s, {0, -0.5f, 0}, {120, 1, 120});  // the ground slab, top at y = 0
    addWall(s, {0, 1.5f, 60}, {120, 3, 1});
    addWall(s, {0, 1.5f, -60}, {120, 3, 1});
    addWall(s, {60, 1.5f, 0}, {1, 3, 120});
    addWall(s, {-60, 1.5f, 0}, {1, 3, 120});
    addWall(s, {0, 1.5f, 25}, {30, 3, 1});
    addWall(s, {-25, 1.5f, -20}, {1, 3, 30});
    addWall(s, {30, 1.5f, -10}, {1, 3, 20});
    for (int i = 0; i < kVehicles; ++i) {
      gw::GameObject& o = s.createObject("Truck");
      Start st{{-45.f + 10.f * static_cast<float>(i % 10), 0.8f,
                -40.f + 20.f * static_cast<float>(i / 10)},
               static_cast<float>(i * 73 % 360)};
      starts.push_back(st);
      auto& body = o.addComponent<gw::Rigidbody>();
      body.setUseGravity(true);
      body.setDrag(0.1f);
      o.addComponent<gw::BoxCollider>().setSize({2.2f, 1.6f, 4.5f});
      o.addComponent<gw::VehicleController>();
      bodies.push_back(&body);
    }
  }

  void place() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      gw::Transform& t = bodies[i]->transform();
      t.setPosition(starts[i].position);
      t.setEulerAngles({0, starts[i].yaw, 0});
      bodies[i]->setVelocity(t.forward() * kCoastSpeed);
    }
  }
};

void BM_PhysicsStepFiftyDrivingVehicles(benchmark::State& state) {
  gw::RuntimeOptions options;
  options.frameDt = 0.02;
  gw::Runtime rt(options);
  Arena arena;
  rt.scenes().setBuildList({gw::BuildEntry{"arena", {}, [&](gw::Scene& s) { arena.build(s); }}});
  rt.scenes().loadNow(0);
  rt.frame();  // starts
  gw::Scene& scene = *rt.activeScene();
  rt.service<gw::Vehicles>().setDriveInput({.throttle = 1, .steer = 0.3f});
  const double dt = rt.clock().fixedDeltaTime();

  arena.place();
  for (int i = 0; i < kStepsPerRound; ++i)
    gw::FrameTestAccess::runFixedUpdate(scene, dt);  // buffers grow
  arena.place();
  int step = 0;
  for (auto _ : state) {
    if (++step == kStepsPerRound) {
      state.PauseTiming();
      arena.place();
      step = 0;
      state.ResumeTiming();
    }
    gw::FrameTestAccess::runFixedUpdate(scene, dt);
  }
  state.counters["vehicles"] = kVehicles;
}
BENCHMARK(BM_PhysicsStepFiftyDrivingVehicles)->Unit(benchmark::kMicrosecond);

}  // namespace
