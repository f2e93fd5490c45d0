/*
 * Drives one component through the runtime: it is registered, updated each frame, suspended in a
 * two-second wait and then stopped by a reference that was never set. The test steps the frames by
 * hand and reads the component's counters to see how far its sequence has got.
 */
#include <gtest/gtest.h>

#include "platform/ref.h"
#include "platform/scene_error.h"
#include "support/runtime_fixture.h"

namespace {

struct Probe : gw::Component {
  int updates = 0;
  int resumed = 0;
  gw::Ref<gw::GameObject> target;
  static void describe(gw::ClassBuilder<Probe>& c) {
    c.field("target", &Probe::target);
    c.sequence("Run", &Probe::Run);
  }
  void update() override { ++updates; }
  gw::Task Run() {
    ++resumed;
    co_await gw::wait(2.0);
    ++resumed;
    target->setActive(false);
    ++resumed;
  }
};
GW_REGISTER(Probe)

class Smoke : public gw::test::RuntimeTest {};

TEST_F(Smoke, SequenceWaitsAndMissingReferenceIsReported) {
  Probe* probe = nullptr;
  start([&](gw::Scene& s) { probe = &s.createObject("P").addComponent<Probe>(); });
  rt().frame();
  EXPECT_EQ(probe->updates, 1);
  probe->startSequence("Run");
  EXPECT_EQ(probe->resumed, 1);
  int frames = 0;
  while (probe->resumed == 1 && frames < 1000) {
    rt().frame();
    ++frames;
  }
  // Two seconds at 1/60 second a frame are 120 frames.
  EXPECT_EQ(frames, 120);
  // The use of the unset target ends the sequence, so the third increment is never reached.
  EXPECT_EQ(probe->resumed, 2);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "Probe.target on /P"));
  EXPECT_EQ(scene().sequencer().running(), 0u);
}

}  // namespace
