// Scenes: switching between them, what a switch ends and what survives it, deferred destruction,
// and the error boundary that keeps a frame going past a faulty component.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/internal/sequencer.h"
#include "platform/ref.h"
#include "platform/sanitizer.h"
#include "platform/scene_error.h"
#include "platform/transform.h"
#include "support/allocation_counter.h"
#include "support/runtime_fixture.h"

namespace {

// A singleton that registers itself when created, the way the game's managers do.
struct CoreManager : gw::Component {
  // The two strings are the owner and field names that open its error text, "CoreManager.instance:
  // ...". Being static, the reference outlives the scene that set it.
  static inline gw::Ref<CoreManager> instance{"CoreManager", "instance"};
  static inline int statics = 0;  // plain static state
  int ticks = 0;
  static void describe(gw::ClassBuilder<CoreManager>& c) { c.op("Tick", &CoreManager::Tick); }
  // Each scene's manager overwrites the reference on creation, so it names the manager created
  // last.
  void awake() override { instance = this; }
  void Tick() { ++statics; }
  // Has no end of its own and waits before it counts, so the first increment comes 0.1 s after it
  // is started.
  gw::Task Ticking() {
    for (;;) {
      co_await gw::wait(0.1);
      ++statics;
    }
  }
};
GW_REGISTER(CoreManager)

class SceneSwitch : public gw::test::RuntimeTest {
 protected:
  // Loads a build list of three scenes, of which 0 and 2 hold a manager and 1 has none, then runs
  // one frame in scene 0. The static counter is reset first because it carries over from one test
  // to the next.
  void startThree() {
    CoreManager::statics = 0;
    auto withManager = [](gw::Scene& s) {
      auto& m = s.createObject("CoreManager").addComponent<CoreManager>();
      (void)m;
    };
    start({withManager, [](gw::Scene& s) { s.createObject("Plain"); }, withManager});
    rt().frame();
  }
};

// Asks for a switch from inside its update and notes which scene is active right after.
struct CoreSwitcher : gw::Component {
  // Static, because the component that writes it is gone with its scene by the time the test reads
  // it.
  static inline std::string sceneAfterAsking;
  bool now = false;  // loadNow rather than loadScene
  void update() override {
    auto& scenes = gw::Runtime::current().scenes();
    now ? scenes.loadNow(1) : scenes.loadScene(1);
    // Read in the same update as the request, so a switch made on the spot would show up here as
    // "scene1".
    sceneAfterAsking = gw::Runtime::current().activeScene()->name();
  }
};
GW_REGISTER(CoreSwitcher)

class SwitchFromAFrame : public SceneSwitch, public ::testing::WithParamInterface<bool> {};

// Runs once with loadScene and once with loadNow; both must let the current frame finish in the
// old scene.
TEST_P(SwitchFromAFrame, TakesEffectAtTheEndOfTheFrame) {
  startThree();
  scene().createObject("CoreSwitcher").addComponent<CoreSwitcher>().now = GetParam();
  // The value is static, so the one left by the previous parameter's run must not be able to
  // satisfy the check.
  CoreSwitcher::sceneAfterAsking.clear();
  rt().frame();  // the switcher starts, updates and asks
  EXPECT_EQ(CoreSwitcher::sceneAfterAsking, "scene0");
  EXPECT_EQ(scene().name(), "scene1");
}
INSTANTIATE_TEST_SUITE_P(LoadSceneOrLoadNow, SwitchFromAFrame, ::testing::Bool());

TEST_F(SceneSwitch, LoadSceneAsyncTakesEffectAFewFramesLater) {
  startThree();
  ASSERT_TRUE(rt().scenes().loadSceneAsync(2));
  int frames = 0;
  std::size_t switches = rt().scenes().switches();
  // The limit of 100 frames turns a load that never completes into a failed check instead of a
  // hang.
  while (rt().scenes().switches() == switches && frames < 100) {
    EXPECT_EQ(scene().name(), "scene0");
    rt().frame();
    ++frames;
  }
  // The switch comes in the frame after the kBackgroundLoadFrames waiting frames, hence the one
  // extra.
  EXPECT_EQ(frames, gw::SceneManager::kBackgroundLoadFrames + 1);
  EXPECT_EQ(scene().name(), "scene2");
}

TEST_F(SceneSwitch, ByNameWithTheLegacyMenuAlias) {
  startThree();
  // Works on a copy of the list, which takes effect only through setBuildList.
  auto list = rt().scenes().buildList();
  list[1].name = "Mainmanu";
  list[2].name = "Gameplay";
  rt().scenes().setBuildList(list);
  // The alias is spelled differently from the scene it leads to: "maimanu" finds index 1, whose
  // name is "Mainmanu".
  EXPECT_EQ(rt().scenes().indexOf("maimanu"), 1);
  EXPECT_EQ(rt().scenes().indexOf("Gameplay"), 2);
  EXPECT_EQ(rt().scenes().indexOf("Nowhere"), std::nullopt);
  // An unknown name is reported by the return value and an error line in the log, not by an
  // exception.
  EXPECT_FALSE(rt().scenes().loadScene("Nowhere"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::Error, "Nowhere"));
  ASSERT_TRUE(rt().scenes().loadScene("maimanu"));
  rt().frame();
  EXPECT_EQ(scene().name(), "Mainmanu");
  ASSERT_TRUE(rt().scenes().loadSceneAsync("Gameplay"));
  rt().runFrames(gw::SceneManager::kBackgroundLoadFrames + 1);
  EXPECT_EQ(scene().name(), "Gameplay");
}

TEST_F(SceneSwitch, EndsSequencesAndDelayedCallsButKeepsStatics) {
  startThree();
  CoreManager* m = CoreManager::instance.get();
  m->startSequence(m->Ticking());
  m->invoke("Tick", 0.55);
  rt().runFor(0.5);
  // Ticking has counted at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which makes 5. The delayed call is due at
  // 0.55 s, so it is still pending when the scene is switched.
  EXPECT_EQ(CoreManager::statics, 5);
  rt().scenes().loadScene(1);
  rt().frame();
  EXPECT_EQ(scene().sequencer().running(), 0u);
  EXPECT_EQ(scene().pendingInvokes(), 0u);
  // Long enough for about twenty more ticks and the delayed call, had either survived the switch.
  rt().runFor(2);
  EXPECT_EQ(CoreManager::statics, 5);
}

TEST_F(SceneSwitch, ASingletonReadsAbsentOnceItsSceneUnloads) {
  startThree();
  CoreManager* first = CoreManager::instance.get();
  rt().scenes().loadScene(1);
  rt().frame();
  EXPECT_FALSE(CoreManager::instance.alive());
  // Still set although its target is gone. This is what separates "no longer exists" from a
  // reference that was never assigned, which reports "not configured".
  EXPECT_TRUE(CoreManager::instance.isSet());
  try {
    CoreManager::instance.get();
    ADD_FAILURE() << "an absent singleton must raise a scene error";
  } catch (const gw::SceneError& e) {
    EXPECT_STREQ(e.what(), "CoreManager.instance: the referenced object no longer exists");
  }
  rt().scenes().loadScene(2);
  rt().frame();
  ASSERT_TRUE(CoreManager::instance.alive());
  // The reference must lead to the manager of the scene now active, the one whose awake ran when
  // scene 2 loaded.
  EXPECT_EQ(&CoreManager::instance->gameObject().scene(), &scene());
  (void)first;
}

// --- Deferred destruction -------------------------------------------------------------------

struct CoreMortal : gw::Component {
  // Static, so it can be read after the components that raised it have been destroyed.
  static inline int destroyed = 0;
  int updates = 0;
  void update() override { ++updates; }
  void onDestroy() override { ++destroyed; }
};
GW_REGISTER(CoreMortal)

struct CoreDestroyer : gw::Component {
  gw::Ref<gw::GameObject> target;
  bool sawTargetAfterDestroy = false;
  static void describe(gw::ClassBuilder<CoreDestroyer>& c) {
    c.field("target", &CoreDestroyer::target);
  }
  void update() override {
    // Once the target is really gone the reference reads absent, and later updates stop here.
    if (!target.alive()) return;
    scene().destroy(*target);
    // Looks right after the destroy call, within the same update: parent and child must both still
    // be reachable.
    sawTargetAfterDestroy = scene().find("Parent/Child") != nullptr && target.alive();
  }
};
GW_REGISTER(CoreDestroyer)

class Destruction : public gw::test::RuntimeTest {};

TEST_F(Destruction, IsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
  CoreMortal::destroyed = 0;
  CoreDestroyer* d = nullptr;
  CoreMortal* child = nullptr;
  start([&](gw::Scene& s) {
    d = &s.createObject("CoreDestroyer").addComponent<CoreDestroyer>();
    auto& parent = s.createObject("Parent");
    parent.addComponent<CoreMortal>();
    child = &s.createObject("Child", &parent).addComponent<CoreMortal>();
    d->target = &parent;
  });
  // References are taken to the object, its component and its transform before the frame, because
  // the raw child pointer must not be used once the frame has destroyed it.
  gw::Ref<gw::GameObject> childObject = &child->gameObject();
  gw::Ref<CoreMortal> childComponent = child;
  gw::Ref<gw::Transform> childTransform = &child->transform();
  std::size_t objects = scene().objectCount();
  rt().frame();
  EXPECT_TRUE(d->sawTargetAfterDestroy);
  // One onDestroy from the parent's component and one from the child's, although only the parent
  // was named in the destroy call.
  EXPECT_EQ(CoreMortal::destroyed, 2);
  EXPECT_EQ(scene().find("Parent"), nullptr);
  EXPECT_FALSE(childObject.alive());
  EXPECT_FALSE(childComponent.alive());
  EXPECT_FALSE(childTransform.alive());
  EXPECT_FALSE(d->target.alive());
  // Three objects before the frame and one after it: the parent and its child are gone and the
  // destroyer remains.
  EXPECT_EQ(scene().objectCount(), objects - 2);
  EXPECT_THROW(childComponent.get(), gw::SceneError);
}

TEST_F(Destruction, OfAComponentKeepsItsObject) {
  CoreMortal* m = nullptr;
  start([&](gw::Scene& s) { m = &s.createObject("Holder").addComponent<CoreMortal>(); });
  gw::Ref<CoreMortal> ref = m;
  scene().destroy(*m);
  EXPECT_TRUE(ref.alive());
  rt().frame();
  EXPECT_FALSE(ref.alive());
  gw::GameObject* holder = scene().find("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->getComponent<CoreMortal>(), nullptr);
  // The list is empty although every object has a transform, so the transform is not counted among
  // the components.
  EXPECT_TRUE(holder->components().empty());
}

// onDestroy that adds to the object being destroyed.
struct CoreRegrower : gw::Component {
  // Adds a child and a component while the object is already being torn down, so the teardown has
  // to pick up what appears after it began.
  void onDestroy() override {
    scene().createObject("Sprout", &gameObject()).addComponent<CoreMortal>();
    gameObject().addComponent<CoreMortal>();
  }
};
GW_REGISTER(CoreRegrower)

TEST_F(Destruction, WhatOnDestroyAddsToTheDyingObjectGoesWithIt) {
  start([](gw::Scene& s) {
    auto& o = s.createObject("Dying");
    o.addComponent<CoreRegrower>();
    s.createObject("Kid", &o).addComponent<CoreMortal>();
  });
  scene().destroy(*scene().find("Dying"));
  rt().frame();
  EXPECT_EQ(scene().find("Dying"), nullptr);
  // Zero covers Dying, Kid and the Sprout created during the teardown; a Sprout left behind would
  // make it 1.
  EXPECT_EQ(scene().objectCount(), 0u);
}

// --- The error boundary ---------------------------------------------------------------------

struct CoreFaulty : gw::Component {
  gw::Ref<gw::GameObject> door;
  std::string fault;  // "start", "update" or "" for a missing reference in update
  int updates = 0;
  static void describe(gw::ClassBuilder<CoreFaulty>& c) { c.field("door", &CoreFaulty::door); }
  void start() override {
    if (fault == "start") throw std::runtime_error("start went wrong");
  }
  void update() override {
    // Counted before anything can throw, so a faulty update still shows that it was called.
    ++updates;
    if (fault == "update") throw std::logic_error("update went wrong");
    // In these tests door is never assigned, so the arrow raises a scene error before setActive is
    // reached.
    if (fault.empty()) door->setActive(false);
  }
};
GW_REGISTER(CoreFaulty)

class ErrorBoundary : public gw::test::RuntimeTest {};

TEST_F(ErrorBoundary, AFaultIsLoggedWithItsComponentAndTheFrameGoesOn) {
  CoreFaulty *missing = nullptr, *inStart = nullptr, *inUpdate = nullptr, *healthy = nullptr;
  start([&](gw::Scene& s) {
    auto& level = s.createObject("Level");
    missing = &s.createObject("Gate", &level).addComponent<CoreFaulty>();
    inStart = &s.createObject("Starter").addComponent<CoreFaulty>();
    inStart->fault = "start";
    inUpdate = &s.createObject("Updater").addComponent<CoreFaulty>();
    inUpdate->fault = "update";
    healthy = &s.createObject("Healthy").addComponent<CoreFaulty>();
    // Any text other than "start", "update" or the empty string makes both hooks pass without a
    // fault.
    healthy->fault = "none";
  });
  rt().runFrames(2);
  EXPECT_TRUE(
      gw::Log::contains(gw::LogLevel::SceneError,
                        "CoreFaulty on /Level/Gate (update): CoreFaulty.door on /Level/Gate: "
                        "reference is not configured"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                "CoreFaulty on /Starter (start): start went wrong"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                "CoreFaulty on /Updater (update): update went wrong"));
  // All four are updated in both frames: a throwing update does not disable its component, and a
  // throwing start does not hold back the update that follows it.
  for (CoreFaulty* f : {missing, inStart, inUpdate, healthy}) {
    EXPECT_EQ(f->updates, 2) << f->gameObject().path();
  }
  // One fault from start, which is not tried again in the second frame, then two from the missing
  // reference and two from the throwing update.
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 1u + 2u + 2u);
}

// A fault met every frame fills no log: each place is shown once, and every time is counted.
TEST_F(ErrorBoundary, AFaultMetEveryFrameIsShownOncePerPlace) {
  start([&](gw::Scene& s) {
    s.createObject("Gate").addComponent<CoreFaulty>();
    s.createObject("Other").addComponent<CoreFaulty>();
  });
  rt().runFrames(50);
  std::size_t lines = 0;
  for (const gw::LogLine& l : gw::Log::recent())
    lines += l.level == gw::LogLevel::SceneError;
  // Two objects fail in each of 50 frames. The log keeps one line for each object, while the count
  // below reaches 2 x 50 = 100.
  EXPECT_EQ(lines, 2u);
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 100u);
}

TEST(LogText, ARunShowsItsOwnFaultsEvenOnesAnEarlierRunMet) {
  gw::Log::clear();
  auto shown = [] {
    std::size_t n = 0;
    for (const gw::LogLine& l : gw::Log::recent())
      n += l.level == gw::LogLevel::SceneError;
    return n;
  };
  gw::Log::sceneError("CoreFaulty on /Gate (update): broken");
  gw::Log::sceneError("CoreFaulty on /Gate (update): broken");
  EXPECT_EQ(shown(), 1u);
  { gw::Runtime next{gw::RuntimeOptions{}}; }
  gw::Log::sceneError("CoreFaulty on /Gate (update): broken");
  // Creating a runtime makes the log forget which places it has already shown, so the same text
  // gets a second line. It does not reset the count, which goes on to 3.
  EXPECT_EQ(shown(), 2u);
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 3u);
}

TEST(LogText, ControlCharactersAreShownEscapedSoNoneCutsALineOrSteersTheTerminal) {
  // The length of 13 is passed explicitly because the text holds a zero byte, where a plain C
  // string would end. The last two bytes are a UTF-8 letter and come through unescaped.
  EXPECT_EQ(gw::Log::printable(std::string("a\0b\x1b[2Jc\nd\x7f\xc3\xa9", 13)),
            "a\\x00b\\x1b[2Jc\\x0ad\\x7f\xc3\xa9");
}

TEST_F(ErrorBoundary, AReferenceCopiedOutOfItsComponentOutlivesIt) {
  CoreFaulty* f = nullptr;
  start([&](gw::Scene& s) { f = &s.createObject("Owner").addComponent<CoreFaulty>(); });
  gw::Ref<gw::GameObject> copy = f->door;  // keeps naming the field
  scene().destroy(f->gameObject());
  rt().frame();
  try {
    copy.get();
    ADD_FAILURE() << "expected a scene error";
  } catch (const gw::SceneError& e) {
    // With its owner destroyed, the copy still names class and field but no longer adds "on
    // /Owner", the object path that a live component's reference reports.
    EXPECT_STREQ(e.what(), "CoreFaulty.door: reference is not configured");
  }
}

class StructureEdits : public gw::test::RuntimeTest {};

// What a kept list of the tree's objects and components depends on raises the count, each change
// on its own; moving and turning objects leaves it alone.
TEST_F(StructureEdits, RiseWithEveryChangeOfWhatTheSceneHoldsAndNotWithPoses) {
  start([](gw::Scene& s) {
    auto& a = s.createObject("A");
    s.createObject("B");
    s.createObject("Child", &a).addComponent<CoreMortal>();
  });
  struct Change {
    const char* what;
    std::function<void(gw::Scene&)> apply;
  };
  // The child changes parents in the course of the list, so it is looked up under A first and then
  // under B.
  auto child = [](gw::Scene& s) {
    return s.find("A/Child") ? s.find("A/Child") : s.find("B/Child");
  };
  // The order matters, since each change acts on what the earlier ones left: C must exist before
  // it gets a component and before that component is destroyed, enabling follows disabling, and
  // the child is at the top level when it is looked up there. A is destroyed last, together with
  // the child.
  const Change changes[] = {
      {"an object is created", [](gw::Scene& s) { s.createObject("C"); }},
      {"a component is added", [](gw::Scene& s) { s.find("C")->addComponent<CoreMortal>(); }},
      {"a component is disabled",
       [&](gw::Scene& s) { child(s)->getComponent<CoreMortal>()->setEnabled(false); }},
      {"a component is enabled",
       [&](gw::Scene& s) { child(s)->getComponent<CoreMortal>()->setEnabled(true); }},
      {"an object moves to another parent",
       [&](gw::Scene& s) { child(s)->setParent(s.find("B")); }},
      {"an object moves to the top level", [&](gw::Scene& s) { child(s)->setParent(nullptr); }},
      {"an object moves back under a parent",
       [](gw::Scene& s) { s.find("Child")->setParent(s.find("A"), false); }},
      {"an object is deactivated", [](gw::Scene& s) { s.find("A")->setActive(false); }},
      {"an object is activated", [](gw::Scene& s) { s.find("A")->setActive(true); }},
      {"a component is destroyed",
       [&](gw::Scene& s) { s.destroy(*s.find("C")->getComponent<CoreMortal>()); }},
      {"an object is destroyed", [](gw::Scene& s) { s.destroy(*s.find("A")); }},
  };
  for (const Change& c : changes) {
    // Taken anew for each entry, so one change cannot pass on the strength of another's increase.
    const uint64_t before = scene().structureEdits();
    c.apply(scene());
    rt().frame();  // destruction waits for the end of the frame
    EXPECT_GT(scene().structureEdits(), before) << c.what;
  }
  const uint64_t before = scene().structureEdits();
  // B is the one object from the setup that is still there after the list above.
  gw::Transform& t = scene().find("B")->transform();
  t.setPosition({1, 2, 3});
  t.setLocalEulerAngles({0, 90, 0});
  t.setLocalScale({2, 2, 2});
  (void)t.worldPose();
  rt().frame();
  EXPECT_EQ(scene().structureEdits(), before);
}

// Per-scene systems and per-runtime services are each owner's own: found again by type in the
// same owner, never carried over to another one.
struct CoreTallySystem : gw::SceneSystem {
  int tally = 0;
};
// Never created, so a lookup for it must stay empty even while the same scene holds a system of
// another type.
struct CoreOtherSystem : gw::SceneSystem {};
struct CoreTallyService : gw::Service {
  explicit CoreTallyService(gw::Runtime&) {}
  int tally = 0;
};

TEST(Owners, SystemsAndServicesBelongToTheirOwner) {
  gw::Scene a{"a"}, b{"b"};
  // findSystem only looks, while system creates the object on first use. That is why the empty
  // lookup has to come first, here and for scene b below.
  EXPECT_EQ(a.findSystem<CoreTallySystem>(), nullptr);
  a.system<CoreTallySystem>().tally = 3;
  EXPECT_EQ(a.findSystem<CoreTallySystem>(), &a.system<CoreTallySystem>());
  EXPECT_EQ(a.system<CoreTallySystem>().tally, 3);
  EXPECT_EQ(a.findSystem<CoreOtherSystem>(), nullptr);
  EXPECT_EQ(b.findSystem<CoreTallySystem>(), nullptr);
  EXPECT_EQ(b.system<CoreTallySystem>().tally, 0);
  EXPECT_NE(&b.system<CoreTallySystem>(), &a.system<CoreTallySystem>());
  {
    // This runtime is gone at the end of the block, before the next one is made, so a service kept
    // outside its runtime would show up there with a tally of 5.
    gw::Runtime rt;
    rt.service<CoreTallyService>().tally = 5;
    EXPECT_EQ(rt.service<CoreTallyService>().tally, 5);
  }
  gw::Runtime next;
  EXPECT_EQ(next.service<CoreTallyService>().tally, 0);
}

// A scene's tree takes its memory from the block pool, lists included: once a scene of the size
// has been built and freed, the next one asks the heap for nothing per object, however many.
struct CorePlain : gw::Component {};
GW_REGISTER(CorePlain)

// Ten objects of `each` children, with a component each.
std::size_t allocationsToBuild(int each) {
  // The scene is both built and freed inside the measured call, so its blocks are back in the pool
  // when the next measurement starts.
  return gw::test::allocationsDuring([&] {
    gw::Scene s{"tree"};
    for (int i = 0; i < 10; ++i) {
      gw::GameObject& group = s.createObject("group");
      group.addComponent<CorePlain>();
      for (int k = 0; k < each; ++k)
        s.createObject("child", &group).addComponent<CorePlain>();
    }
  });
}

TEST(SceneMemory, ObjectsAndTheirListsComeFromThePool) {
  if (gw::kAddressSanitizer) GTEST_SKIP() << "the sanitizer build takes every block from the heap";
  // A warm-up whose result is dropped: it fills the pool with enough blocks for the larger scene,
  // so that neither measurement below has to grow it.
  allocationsToBuild(40);
  // Compares 10 + 10 x 40 = 410 objects with 10 + 10 x 1 = 20. Equal counts mean that whatever is
  // still allocated is a fixed cost of a scene and does not grow with its objects.
  EXPECT_EQ(allocationsToBuild(40), allocationsToBuild(1));
}

}  // namespace
