// The magnet zone on a small scene of free bodies. Physics steps run one per frame.
#include <vector>

#include "machines/magnet_force.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/allocation_counter.h"
#include "support/level_fixture.h"
#include "support/runtime_fixture.h"

namespace {

using gw::Vec3;

// Free bodies fly into a trigger zone, are caught by the magnet, and have their velocity compared
// with pull() after each step. The frame time equals the physics step, so one frame is one magnet
// step; the per-step checks depend on that. startMagnet() has to come first, because it starts the
// runtime and sets the pointer that caught() and magnet() use.
constexpr Vec3 kMagnet{0, 10, 0};
// Times the 0.02 s step this gives 1, so the expected velocity equals the offset to the magnet: 4
// units away means speed 4, or 0.08 units per step.
constexpr float kForce = 50;
constexpr float kStep = 0.02f;

::testing::AssertionResult near(Vec3 a, Vec3 b) {
  if ((a - b).length() < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class MagnetTest : public gw::test::RuntimeTest {
 protected:
  // A magnet zone 4 units wide around kMagnet.
  void startMagnet(bool release) {
    gw::RuntimeOptions options;
    options.frameDt = kStep;
    start(
        [&](gw::Scene& s) {
          gw::GameObject& m = s.createObject("Magnet");
          m.transform().setPosition(kMagnet);
          auto& zone = m.addComponent<gw::BoxCollider>();
          zone.setTrigger(true);
          // Reaches 2 units from the centre, so bodies started at z = -4 begin outside and have to
          // enter.
          zone.setSize({4, 4, 4});
          magnet_ = &m.addComponent<MagnetForce>();
          magnet_->magnetForce = kForce;
          magnet_->remove = release;
        },
        options);
  }
  gw::Rigidbody& addBody(Vec3 position, Vec3 velocity) {
    gw::GameObject& o = scene().createObject("Body");
    o.transform().setPosition(position);
    o.addComponent<gw::BoxCollider>();
    auto& body = o.addComponent<gw::Rigidbody>();
    body.setVelocity(velocity);
    return body;
  }
  std::size_t caught() {
    // The list is looked up by the field's name as a string, so the name here must match the one
    // in MagnetForce.
    return gw::test::sceneField<std::vector<gw::Ref<gw::Rigidbody>>>(*magnet_, "caughtRigidbodies")
        ->size();
  }
  // The velocity the magnet gives a body whose centre of mass is at `centre`.
  static Vec3 pull(Vec3 centre) { return (kMagnet - centre) * (kStep * kForce); }
  MagnetForce& magnet() { return *magnet_; }

 private:
  MagnetForce* magnet_ = nullptr;
};

TEST_F(MagnetTest, ABodyIsCaughtOnceAndPulledStraightTowardsTheMagnet) {
  startMagnet(false);
  gw::Rigidbody& body = addBody({0, 10, -4}, {0, 0, 5});
  // The centre of mass is added as the body reports it, without turning it with the body.
  body.transform().setEulerAngles({0, 90, 0});
  body.setCenterOfMass({1, 0, 0});
  while (caught() == 0)
    rt().frame();

  for (int step = 0; step < 20; ++step) {
    // Read before the frame, because the pull follows from where the body stands when the step
    // begins.
    const Vec3 before = body.transform().position();
    rt().frame();
    EXPECT_TRUE(near(body.velocity(), pull(before + Vec3{1, 0, 0}))) << "step " << step;
  }
  // Out of the zone and pulled back in: a second entry catches nothing new.
  body.transform().setPosition({0, 10, -8});
  rt().runFor(3);
  // The centre of mass is what reaches the magnet, so the body's origin settles about 1 unit
  // beside it.
  EXPECT_LT((body.transform().position() - kMagnet).length(), 2);
  EXPECT_EQ(caught(), 1u);
}

TEST_F(MagnetTest, ACaughtBodyCarriedOutOfTheZoneIsPulledBackOnEveryStep) {
  startMagnet(false);
  gw::Rigidbody& body = addBody({0, 10, -4}, {0, 0, 5});
  while (caught() == 0)
    rt().frame();
  body.transform().setPosition({0, 10, -30});

  float distance = 30;
  // Each step closes about 2% of the distance: 30 * 0.98^150 is about 1.45, under the limit of 2.
  for (int step = 0; step < 150; ++step) {
    rt().frame();
    const float now = (body.transform().position() - kMagnet).length();
    ASSERT_LT(now, distance) << "step " << step;
    distance = now;
  }
  EXPECT_LT(distance, 2);
}

TEST_F(MagnetTest, AReleasingMagnetLetsGoOfABodyOnTheFirstStepItStaysInside) {
  startMagnet(true);
  gw::Rigidbody& body = addBody({0, 10, -4}, {0, 0, 5});
  while (caught() == 0)
    rt().frame();

  const Vec3 before = body.transform().position();
  // The releasing step still sets the velocity once before the body leaves the list.
  rt().frame();
  EXPECT_EQ(caught(), 0u);
  const Vec3 pulled = pull(before);
  EXPECT_TRUE(near(body.velocity(), pulled));
  // A body still held would slow by about 2% per step as it neared the magnet, far more than
  // near() tolerates.
  rt().runFrames(3);
  EXPECT_TRUE(near(body.velocity(), pulled)) << "released: it coasts";
}

TEST_F(MagnetTest, TheStepAllocatesNothing) {
  startMagnet(false);
  for (float x : {-1.0f, 0.0f, 1.0f})
    addBody({x, 10, -4}, {0, 0, 5});
  // All three must be in the list before counting starts, so its growth is not measured.
  while (caught() < 3)
    rt().frame();

  EXPECT_EQ(gw::test::allocationsDuring([&] {
              // Calls the step directly, without frames, so only the magnet's own work is counted.
              for (int step = 0; step < 1000; ++step)
                magnet().fixedUpdate();
            }),
            0u);
}

}  // namespace
