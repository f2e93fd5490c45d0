// Machine benchmarks: the excavator's physics step routine with both joysticks worked through
// every joint group and both sound routines (motion loop, stop sound, the loop replaced within the
// step). The routine must make no heap allocation; the run fails when it makes one.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "machines/excivtor_controllar.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/ref.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/joystick.h"
#include "support/allocation_counter.h"

namespace {

constexpr uint64_t kStepsPerDirection = 256;
constexpr uint64_t kWarmUpSteps = 4 * kStepsPerDirection;

struct Excavator {
  ExcivtorControllar* arm = nullptr;
  gw::Joystick* base = nullptr;
  gw::Joystick* hinge = nullptr;

  void build(gw::Scene& s) {
    gw::GameObject& canvas = s.createObject("ExcevatorCanvas");
    base = &s.createObject("BaseStick", &canvas).addComponent<gw::Joystick>();
    base->setJoystickName("BaseController");
    hinge = &s.createObject("HingeStick", &canvas).addComponent<gw::Joystick>();
    hinge->setJoystickName("HingeController");

    gw::GameObject& root = s.createObject("Excavator");
    auto& source = root.addComponent<gw::AudioSource>();
    source.setPlayOnAwake(false);
    arm = &root.addComponent<ExcivtorControllar>();
    gw::GameObject& body = s.createObject("mainBody", &root);
    arm->mainBody = &body.transform();
    gw::Ref<gw::Transform>* joints[] = {
        &arm->firstArm,  &arm->firstArmShafit, &arm->firstArmShaftHolder,
        &arm->secondArm, &arm->armShaft,       &arm->armShaftHolder,
        &arm->bucket,    &arm->bucketShafit,   &arm->bucketHolder};
    for (gw::Ref<gw::Transform>* joint : joints)
      *joint = &s.createObject("Joint", &body).transform();
    arm->audioSource = &source;
    arm->armRotateClip = &s.addAsset<gw::AudioClip>("ArmRotate");
    arm->endClip = &s.addAsset<gw::AudioClip>("ArmStop");
    arm->speed = 2;
  }

  // Eight input patterns in turn, the pushes reversed every 256 steps, so that the joints keep
  // travelling between their limits and the sound keeps switching.
  void setInput(uint64_t step) {
    const float d = (step / kStepsPerDirection) % 2 == 0 ? 1.f : -1.f;
    switch (step % 8) {
      case 0:
      case 1:
      case 2:  // every group at once: the motion loop
        base->setAxes(d, -d);
        hinge->setAxes(d, d);
        break;
      case 3:  // released: the stop sound
        base->release();
        hinge->release();
        break;
      case 4:
      case 5:  // bucket alone: loop and stop sound within the step
        hinge->setAxes(0, d);
        break;
      case 6:
        base->setAxes(0, d);
        hinge->setAxes(-d, 0);
        break;
      default:
        base->release();
        hinge->release();
        break;
    }
  }
};

void BM_ExcavatorPhysicsStep(benchmark::State& state) {
  gw::RuntimeOptions options;
  options.frameDt = 0.02;
  gw::Runtime rt(options);
  Excavator excavator;
  rt.scenes().setBuildList(
      {gw::BuildEntry{"excavator", {}, [&](gw::Scene& s) { excavator.build(s); }}});
  rt.scenes().loadNow(0);
  rt.frame();  // the controller starts
  // The audio service and its list of sounding sources are made on first use.
  for (uint64_t i = 0; i < kWarmUpSteps; ++i) {
    excavator.setInput(i);
    excavator.arm->fixedUpdate();
  }

  uint64_t steps = 0;
  const std::size_t before = gw::test::heapAllocations();
  for (auto _ : state) {
    excavator.setInput(steps);
    excavator.arm->fixedUpdate();
    ++steps;
  }
  const std::size_t allocations = gw::test::heapAllocations() - before;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  if (allocations != 0) state.SkipWithError("the excavator's physics step allocated");
}
BENCHMARK(BM_ExcavatorPhysicsStep);

}  // namespace
