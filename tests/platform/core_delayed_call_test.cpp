// Delayed calls by name: when they run, and what cancels them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene_error.h"
#include "support/runtime_fixture.h"

namespace {

// Target for the delayed calls. It records how often and when its operations ran, so the tests can
// tell the right frame from merely having run.
struct CoreCaller : gw::Component {
  int completed = 0;
  double completedAt = -1;
  static void describe(gw::ClassBuilder<CoreCaller>& c) {
    // These strings are the names that invoke looks up.
    c.op("Complete", &CoreCaller::Complete);
    c.op("WithArgument", &CoreCaller::WithArgument);
    c.op("Chain", &CoreCaller::Chain);
    c.op("Again", &CoreCaller::Again);
  }
  void Complete() {
    ++completed;
    completedAt = gw::Runtime::current().clock().time();
  }
  // Registered only so that a call by name can be refused for taking an argument.
  void WithArgument(int32_t) {}
  // Asks for Complete at once, from inside the frame that runs it.
  void Chain() {
    chainedAt = gw::Runtime::current().clock().frameCount();
    invoke("Complete", 0);
  }
  // Asks for itself again at once, as an operation that repeats until told to stop.
  void Again() {
    // The limit ends the chain even if each request ran within the same frame; the count would
    // then be 1000 instead of 1, a failure and not a hang.
    if (++again < 1000) invoke("Again", 0);
  }
  uint64_t chainedAt = 0;
  int again = 0;
};
GW_REGISTER(CoreCaller)

class DelayedCalls : public gw::test::RuntimeTest {
 protected:
  // The second scene is there for the test that loads index 1. The returned reference is to a
  // component the scene owns, so it must not be used once that component is destroyed or the scene
  // replaced.
  CoreCaller& startWithCaller() {
    CoreCaller* c = nullptr;
    start({[&](gw::Scene& s) { c = &s.createObject("CoreCaller").addComponent<CoreCaller>(); },
           [](gw::Scene& s) { s.createObject("Elsewhere"); }});
    rt().frame();
    return *c;
  }
};

TEST_F(DelayedCalls, RunInScaledTime) {
  CoreCaller& c = startWithCaller();
  for (float scale : {1.f, 0.5f}) {
    c.completed = 0;
    rt().clock().setTimeScale(scale);
    double began = rt().clock().time();
    uint64_t beganUnscaledFrame = rt().clock().frameCount();
    c.invoke("Complete", 3.0);
    // The frame limit is well above the 360 needed at half speed, so a call that never comes fails
    // the checks below.
    while (c.completed == 0 && rt().clock().frameCount() < beganUnscaledFrame + 1000)
      rt().frame();
    EXPECT_NEAR(c.completedAt, began + 3.0, 1e-9) << scale;
    // Three seconds at 60 frames a second is 180 frames at scale 1 and 360 at scale 0.5.
    EXPECT_EQ(rt().clock().frameCount() - beganUnscaledFrame,
              static_cast<uint64_t>(std::lround(180 / scale)));
    rt().runFor(5);
    EXPECT_EQ(c.completed, 1) << "once";
  }
}

TEST_F(DelayedCalls, ZeroNegativeOrNaNDelayRunsNextFrame) {
  CoreCaller& c = startWithCaller();
  c.invoke("Complete", 0);
  c.invoke("Complete", -1);
  c.invoke("Complete", std::nan(""));
  EXPECT_EQ(c.completed, 0);
  rt().frame();
  // Three requests for the same operation are three calls; they are not merged into one.
  EXPECT_EQ(c.completed, 3);
}

TEST_F(DelayedCalls, AskedAtOnceFromInsideAFrameTheyRunInTheNextFrame) {
  CoreCaller& c = startWithCaller();
  c.invoke("Chain", 0);
  c.invoke("Again", 0);
  rt().frame();
  EXPECT_EQ(c.chainedAt, rt().clock().frameCount());
  EXPECT_EQ(c.completed, 0);
  EXPECT_EQ(c.again, 1) << "an operation that asks for itself runs once a frame";
  rt().frame();
  EXPECT_EQ(c.completed, 1);
  EXPECT_EQ(c.again, 2);
}

TEST_F(DelayedCalls, OnlyOperationsWithoutArgumentsByTheirRegisteredName) {
  CoreCaller& c = startWithCaller();
  EXPECT_THROW(c.invoke("Missing", 1), gw::SceneError);
  EXPECT_THROW(c.invoke("WithArgument", 1), gw::SceneError);
  // A refused request must leave nothing in the queue.
  EXPECT_EQ(scene().pendingInvokes(), 0u);
}

TEST_F(DelayedCalls, CancelledByDestroyingTheComponentOrItsObject) {
  CoreCaller& c = startWithCaller();
  auto& other = scene().createObject("Other").addComponent<CoreCaller>();
  c.invoke("Complete", 1);
  other.invoke("Complete", 1);
  // One call loses only its component, the other its whole object. Both go away during the next
  // frame, so after it the test asks the scene and no longer touches c or other.
  scene().destroy(c);
  scene().destroy(other.gameObject());
  rt().frame();
  EXPECT_EQ(scene().pendingInvokes(), 0u);
  rt().runFor(2);  // the freed handles must not reach a later component
}

TEST_F(DelayedCalls, CancelledByCancelInvokes) {
  CoreCaller& c = startWithCaller();
  c.invoke("Complete", 1);
  c.invoke("Complete", 2);
  c.cancelInvokes();
  // Three seconds pass both due times, so neither of the two calls survived the cancel.
  rt().runFor(3);
  EXPECT_EQ(c.completed, 0);
}

TEST_F(DelayedCalls, CancelledBySceneLoad) {
  CoreCaller& c = startWithCaller();
  c.invoke("Complete", 1);
  rt().scenes().loadScene(1);
  // The load asked for above takes effect in this frame, and c is gone after it.
  rt().frame();
  EXPECT_EQ(scene().pendingInvokes(), 0u);
  rt().runFor(2);
  EXPECT_EQ(scene().name(), "scene1");
}

TEST_F(DelayedCalls, NotCancelledByDeactivationOrDisabling) {
  CoreCaller& c = startWithCaller();
  c.invoke("Complete", 1);
  c.gameObject().setActive(false);
  c.setEnabled(false);
  // Just past the one second due. The object still exists while inactive, so c can be read.
  rt().runFor(1.01);
  EXPECT_EQ(c.completed, 1);
}

}  // namespace
