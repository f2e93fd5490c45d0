// Delayed calls by name: when they run, and what cancels them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene_error.h"
#include "support/runtime_fixture.h"

namespace {

struct Caller : gw::Component {
  int completed = 0;
  double completedAt = -1;
  static void describe(gw::ClassBuilder<Caller>& c) {
    c.op("Complete", &Caller::Complete);
    c.op("WithArgument", &Caller::WithArgument);
  }
  void Complete() {
    ++completed;
    completedAt = gw::Runtime::current().clock().time();
  }
  void WithArgument(int32_t) {}
};
GW_REGISTER(Caller)

class DelayedCalls : public gw::test::RuntimeTest {
 protected:
  Caller& startWithCaller() {
    Caller* c = nullptr;
    start({[&](gw::Scene& s) { c = &s.createObject("Caller").addComponent<Caller>(); },
           [](gw::Scene& s) { s.createObject("Elsewhere"); }});
    rt().frame();
    return *c;
  }
};

TEST_F(DelayedCalls, RunInScaledTime) {
  Caller& c = startWithCaller();
  for (float scale : {1.f, 0.5f}) {
    c.completed = 0;
    rt().clock().setTimeScale(scale);
    double began = rt().clock().time();
    uint64_t beganUnscaledFrame = rt().clock().frameCount();
    c.invoke("Complete", 3.0);
    while (c.completed == 0 && rt().clock().frameCount() < beganUnscaledFrame + 1000) rt().frame();
    EXPECT_NEAR(c.completedAt, began + 3.0, 1e-9) << scale;
    EXPECT_EQ(rt().clock().frameCount() - beganUnscaledFrame,
              static_cast<uint64_t>(std::lround(180 / scale)));
    rt().runFor(5);
    EXPECT_EQ(c.completed, 1) << "once";
  }
}

TEST_F(DelayedCalls, ZeroDelayRunsNextFrame) {
  Caller& c = startWithCaller();
  c.invoke("Complete", 0);
  EXPECT_EQ(c.completed, 0);
  rt().frame();
  EXPECT_EQ(c.completed, 1);
}

TEST_F(DelayedCalls, OnlyOperationsWithoutArgumentsByTheirRegisteredName) {
  Caller& c = startWithCaller();
  EXPECT_THROW(c.invoke("Missing", 1), gw::SceneError);
  EXPECT_THROW(c.invoke("WithArgument", 1), gw::SceneError);
  EXPECT_EQ(scene().pendingInvokes(), 0u);
}

TEST_F(DelayedCalls, CancelledByDestroyingTheComponentOrItsObject) {
  Caller& c = startWithCaller();
  auto& other = scene().createObject("Other").addComponent<Caller>();
  c.invoke("Complete", 1);
  other.invoke("Complete", 1);
  scene().destroy(c);
  scene().destroy(other.gameObject());
  rt().frame();
  EXPECT_EQ(scene().pendingInvokes(), 0u);
  rt().runFor(2);  // the freed handles must not reach a later component
}

TEST_F(DelayedCalls, CancelledByCancelInvokes) {
  Caller& c = startWithCaller();
  c.invoke("Complete", 1);
  c.invoke("Complete", 2);
  c.cancelInvokes();
  rt().runFor(3);
  EXPECT_EQ(c.completed, 0);
}

TEST_F(DelayedCalls, CancelledBySceneLoad) {
  Caller& c = startWithCaller();
  c.invoke("Complete", 1);
  rt().scenes().loadScene(1);
  rt().frame();
  EXPECT_EQ(scene().pendingInvokes(), 0u);
  rt().runFor(2);
  EXPECT_EQ(scene().name(), "scene1");
}

TEST_F(DelayedCalls, NotCancelledByDeactivationOrDisabling) {
  Caller& c = startWithCaller();
  c.invoke("Complete", 1);
  c.gameObject().setActive(false);
  c.setEnabled(false);
  rt().runFor(1.01);
  EXPECT_EQ(c.completed, 1);
}

}  // namespace
