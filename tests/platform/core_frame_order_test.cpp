// The order of one frame and the lifecycle of components: creation, enable/disable pairing, start
// before the first update, no updates for inactive objects or disabled components.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "support/runtime_fixture.h"

namespace {

std::vector<std::string> events;

void note(const std::string& what) {
  events.push_back(what);
}

// Records every hook that takes part in a frame, and schedules one of each timed thing.
struct CoreFrameOrderProbe : gw::Component {
  gw::Ref<gw::GameObject> victim;
  static void describe(gw::ClassBuilder<CoreFrameOrderProbe>& c) {
    c.field("victim", &CoreFrameOrderProbe::victim);
    c.op("Delayed", &CoreFrameOrderProbe::Delayed);
  }
  void awake() override {
    startSequence(Timed());
    invoke("Delayed", 0.01);
  }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override {
    note("update");
    if (victim.alive()) scene().destroy(*victim);
  }
  void lateUpdate() override { note("lateUpdate"); }
  void Delayed() { note("delayed call"); }
  gw::Task Timed() {
    note("step 0");
    co_await gw::nextFrame();
    note("sequence");
    co_await gw::endOfFrame();
    note("end of frame");
  }
};
GW_REGISTER(CoreFrameOrderProbe)

struct CoreDestroyProbe : gw::Component {
  void onDestroy() override { note("destroy " + gameObject().name()); }
};
GW_REGISTER(CoreDestroyProbe)

// Two classes registered in this order, for the order of components within a phase.
struct CoreOrderFirst : gw::Component {
  void update() override { note("first " + gameObject().name()); }
};
GW_REGISTER(CoreOrderFirst)
struct CoreOrderSecond : gw::Component {
  void update() override { note("second " + gameObject().name()); }
};
GW_REGISTER(CoreOrderSecond)

class FrameOrder : public gw::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    events.clear();
  }
};

TEST_F(FrameOrder, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
  gw::RuntimeOptions options;
  options.frameDt = gw::Clock::kFixedDeltaTime;  // one physics step in every frame
  start(
      [](gw::Scene& s) {
        auto& probe = s.createObject("Probe").addComponent<CoreFrameOrderProbe>();
        auto& victim = s.createObject("Victim");
        victim.addComponent<CoreDestroyProbe>();
        probe.victim = &victim;
      },
      options);
  EXPECT_EQ(events, std::vector<std::string>{"step 0"});  // creation runs when the scene loads
  events.clear();
  rt().onDraw = [] { note("draw"); };
  rt().frame();
  EXPECT_EQ(events,
            (std::vector<std::string>{"start", "fixedUpdate", "update", "sequence", "delayed call",
                                      "lateUpdate", "draw", "end of frame", "destroy Victim"}));
  EXPECT_EQ(scene().find("Victim"), nullptr);
}

// Logs creation, start and the first update of each object by name.
struct CoreLifeProbe : gw::Component {
  int starts = 0, updates = 0, enables = 0, disables = 0;
  bool updatedBeforeStart = false;
  void awake() override { note("awake " + gameObject().name()); }
  void onEnable() override {
    ++enables;
    note("enable " + gameObject().name());
  }
  void onDisable() override {
    ++disables;
    note("disable " + gameObject().name());
  }
  void start() override {
    ++starts;
    note("start " + gameObject().name());
  }
  void update() override {
    if (starts == 0) updatedBeforeStart = true;
    ++updates;
  }
};
GW_REGISTER(CoreLifeProbe)

class Lifecycle : public FrameOrder {};

TEST_F(Lifecycle, CreationRunsForTheWholeSceneInSceneOrderBeforeAnyStart) {
  start([](gw::Scene& s) {
    auto& a = s.createObject("A");
    a.addComponent<CoreLifeProbe>();
    s.createObject("A1", &a).addComponent<CoreLifeProbe>();
    s.createObject("B").addComponent<CoreLifeProbe>();
  });
  rt().frame();
  EXPECT_EQ(events,
            (std::vector<std::string>{"awake A", "enable A", "awake A1", "enable A1", "awake B",
                                      "enable B", "start A", "start A1", "start B"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdate) {
  CoreLifeProbe* p = nullptr;
  start([&](gw::Scene& s) { p = &s.createObject("P").addComponent<CoreLifeProbe>(); });
  rt().runFrames(5);
  EXPECT_EQ(p->starts, 1);
  EXPECT_EQ(p->updates, 5);
  EXPECT_FALSE(p->updatedBeforeStart);
  // Toggling does not start it again.
  p->setEnabled(false);
  p->gameObject().setActive(false);
  p->gameObject().setActive(true);
  p->setEnabled(true);
  rt().frame();
  EXPECT_EQ(p->starts, 1);
}

TEST_F(Lifecycle, InactiveObjectsAndDisabledComponentsGetNoUpdates) {
  CoreLifeProbe *inactive = nullptr, *disabled = nullptr, *underInactive = nullptr;
  start([&](gw::Scene& s) {
    auto& a = s.createObject("Inactive");
    inactive = &a.addComponent<CoreLifeProbe>();
    underInactive = &s.createObject("Child", &a).addComponent<CoreLifeProbe>();
    a.setActive(false);
    disabled = &s.createObject("Disabled").addComponent<CoreLifeProbe>();
    disabled->setEnabled(false);
  });
  rt().runFrames(3);
  for (CoreLifeProbe* p : {inactive, underInactive, disabled}) {
    EXPECT_EQ(p->starts, 0) << p->gameObject().name();
    EXPECT_EQ(p->updates, 0) << p->gameObject().name();
  }
  // A disabled component is still created with its object; an inactive object is not.
  EXPECT_EQ(events, std::vector<std::string>{"awake Disabled"});

  disabled->setEnabled(true);
  rt().frame();
  EXPECT_EQ(disabled->starts, 1);
  EXPECT_EQ(disabled->updates, 1);
  disabled->setEnabled(false);
  rt().frame();
  EXPECT_EQ(disabled->updates, 1);
}

TEST_F(Lifecycle, AnObjectActivatedLaterIsCreatedOnFirstActivation) {
  CoreLifeProbe* late = nullptr;
  start([&](gw::Scene& s) {
    auto& o = s.createObject("Late");
    late = &o.addComponent<CoreLifeProbe>();
    o.setActive(false);
  });
  rt().runFrames(2);
  EXPECT_TRUE(events.empty());
  late->gameObject().setActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"awake Late", "enable Late"}));
  rt().frame();
  EXPECT_EQ(late->starts, 1);
  EXPECT_EQ(late->updates, 1);
  late->gameObject().setActive(false);
  late->gameObject().setActive(true);
  EXPECT_EQ(std::count(events.begin(), events.end(), "awake Late"), 1);
}

// Enable and disable alternate through every way of switching a component on and off.
TEST_F(Lifecycle, EnableAndDisableArePaired) {
  CoreLifeProbe* p = nullptr;
  gw::GameObject* parent = nullptr;
  start([&](gw::Scene& s) {
    parent = &s.createObject("Parent");
    p = &s.createObject("P", parent).addComponent<CoreLifeProbe>();
  });
  auto balanced = [&] { return p->enables - p->disables; };
  EXPECT_EQ(balanced(), 1);
  p->setEnabled(false);
  p->setEnabled(false);
  EXPECT_EQ(balanced(), 0);
  parent->setActive(false);  // disabled and inactive: nothing to switch off
  p->setEnabled(true);       // enabled while inactive: no hook yet
  EXPECT_EQ(balanced(), 0);
  parent->setActive(true);
  EXPECT_EQ(balanced(), 1);
  p->gameObject().setActive(false);
  parent->setActive(false);
  p->gameObject().setActive(true);
  EXPECT_EQ(balanced(), 0);
  parent->setActive(true);
  EXPECT_EQ(balanced(), 1);
  scene().destroy(*p);
  rt().frame();  // p is gone: count in the log
  EXPECT_EQ(std::count(events.begin(), events.end(), "enable P"), 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "disable P"), 3);
}

// A component whose creation switches its own object off.
struct CoreSelfDeactivator : gw::Component {
  static inline int enables = 0, disables = 0;
  void awake() override { gameObject().setActive(false); }
  void onEnable() override { ++enables; }
  void onDisable() override { ++disables; }
};
GW_REGISTER(CoreSelfDeactivator)

// A component whose enable adds another component to the same object.
struct CoreAdder : gw::Component {
  void onEnable() override {
    if (!gameObject().getComponent<CoreLifeProbe>()) gameObject().addComponent<CoreLifeProbe>();
  }
};
GW_REGISTER(CoreAdder)

TEST_F(Lifecycle, HooksThatSwitchTheirOwnObjectKeepThePairing) {
  CoreSelfDeactivator::enables = CoreSelfDeactivator::disables = 0;
  start([](gw::Scene& s) {
    s.createObject("Self").addComponent<CoreSelfDeactivator>();
    s.createObject("Adding").addComponent<CoreAdder>();
  });
  EXPECT_EQ(CoreSelfDeactivator::enables, 0);
  EXPECT_EQ(CoreSelfDeactivator::disables, 0);
  auto* added = scene().find("Adding")->getComponent<CoreLifeProbe>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->enables, 1);  // not once when added and again as the activation walks on
  scene().find("Adding")->setActive(false);
  EXPECT_EQ(added->disables, 1);
}

// On its first update, switches the components of `others` off and on again, which moves them to
// the end of their class's update list while the frame walks it.
struct CoreRelister : gw::Component {
  std::vector<CoreRelister*> others;
  int updates = 0;
  bool relisted = false;
  void update() override {
    ++updates;
    if (relisted) return;
    relisted = true;
    for (CoreRelister* o : others) {
      o->setEnabled(false);
      o->setEnabled(true);
    }
  }
};
GW_REGISTER(CoreRelister)

TEST_F(Lifecycle, ComponentsRelistedDuringTheUpdateWalkAreUpdatedOnce) {
  constexpr int kOthers = 300;  // enough to make the list grow, and move, during the walk
  CoreRelister* first = nullptr;
  std::vector<CoreRelister*> all;
  start([&](gw::Scene& s) {
    for (int i = 0; i <= kOthers; ++i)
      all.push_back(&s.createObject("R" + std::to_string(i)).addComponent<CoreRelister>());
  });
  first = all.front();
  rt().frame();  // starts, and first updates with nothing to relist
  for (CoreRelister* r : all)
    EXPECT_EQ(r->updates, 1);
  first->relisted = false;
  first->others.assign(all.begin() + 1, all.end());
  rt().frame();
  for (CoreRelister* r : all)
    EXPECT_EQ(r->updates, 2) << r->gameObject().name();
  rt().frame();
  for (CoreRelister* r : all)
    EXPECT_EQ(r->updates, 3) << r->gameObject().name();
}

// Every listed hook counted; `switchOff` is disabled from this one's update.
struct CoreHookCounter : gw::Component {
  gw::Component* switchOff = nullptr;
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;
  void update() override {
    ++updates;
    if (switchOff) switchOff->setEnabled(false);
  }
  void fixedUpdate() override { ++fixedUpdates; }
  void lateUpdate() override { ++lateUpdates; }
};
GW_REGISTER(CoreHookCounter)

TEST_F(Lifecycle, AClassWhoseListsEmptiedIsWalkedAgainWhenItsComponentsReturn) {
  std::vector<CoreHookCounter*> all;
  start([&](gw::Scene& s) {
    for (int i = 0; i < 3; ++i)
      all.push_back(&s.createObject("C" + std::to_string(i)).addComponent<CoreHookCounter>());
  });
  rt().frame();
  for (CoreHookCounter* c : all)
    c->setEnabled(false);
  rt().runFrames(3);  // the walks find the class's lists empty
  for (CoreHookCounter* c : all)
    EXPECT_EQ(c->updates, 1);
  all[1]->setEnabled(true);
  rt().runFrames(2);
  EXPECT_EQ(all[0]->updates, 1);
  EXPECT_EQ(all[1]->updates, 3);
  EXPECT_EQ(all[1]->lateUpdates, 3);
  EXPECT_GT(all[1]->fixedUpdates, all[0]->fixedUpdates);
}

TEST_F(Lifecycle, AComponentSwitchedOffDuringTheUpdateWalkMissesOnlyTheLaterHooks) {
  CoreHookCounter *a = nullptr, *b = nullptr;
  start([&](gw::Scene& s) {
    a = &s.createObject("A").addComponent<CoreHookCounter>();
    b = &s.createObject("B").addComponent<CoreHookCounter>();
  });
  rt().frame();
  a->switchOff = b;  // a comes first in the class's lists
  rt().frame();
  EXPECT_EQ(b->updates, 1);
  EXPECT_EQ(b->lateUpdates, 1);
  const int fixedWhenOff = b->fixedUpdates;
  rt().runFrames(2);
  EXPECT_EQ(b->fixedUpdates, fixedWhenOff);
  EXPECT_GT(a->fixedUpdates, fixedWhenOff);
  b->setEnabled(true);
  a->switchOff = nullptr;
  rt().frame();
  EXPECT_EQ(b->updates, 2);
  EXPECT_EQ(b->lateUpdates, 2);
  EXPECT_EQ(a->updates, 5);
}

// Within a phase components run class by class in the order the classes were registered, and
// within a class in the order they were listed (scene order for a scene's own components).
TEST_F(FrameOrder, APhaseRunsClassByClassInRegistrationOrderThenInListingOrder) {
  start([&](gw::Scene& s) {
    s.createObject("B").addComponent<CoreOrderSecond>();
    s.createObject("A").addComponent<CoreOrderFirst>();
    s.createObject("D").addComponent<CoreOrderSecond>();
    s.createObject("C").addComponent<CoreOrderFirst>();
  });
  events.clear();
  rt().frame();
  EXPECT_EQ(events, (std::vector<std::string>{"first A", "first C", "second B", "second D"}));
}

}  // namespace
