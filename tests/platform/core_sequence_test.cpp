// Timed sequences: when their steps run, what stops them for good, and what does not.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/internal/sequencer.h"
#include "platform/ref.h"
#include "platform/scene_error.h"
#include "support/frame_test_access.h"
#include "support/runtime_fixture.h"

namespace {

// Counts the locals of sequence frames still alive, so a test can tell a dropped sequence
// unwound, and those ever made, so it can tell one never began.
struct Alive {
  static inline int count = 0;
  static inline int made = 0;
  Alive() {
    ++count;
    ++made;
  }
  ~Alive() { --count; }
  Alive(const Alive&) = delete;
};

struct CoreSeq : gw::Component {
  int steps = 0;
  uint64_t resumedFrame = 0;
  double waitSeconds = 2.0;
  gw::Ref<gw::GameObject> toDeactivate;

  static void describe(gw::ClassBuilder<CoreSeq>& c) {
    c.field("toDeactivate", &CoreSeq::toDeactivate);
    c.sequence("Waiting", &CoreSeq::Waiting);
    c.sequence("Ticking", &CoreSeq::Ticking);
  }
  uint64_t frameNow() const { return gw::Runtime::current().clock().frameCount(); }

  gw::Task Waiting() {
    Alive alive;
    ++steps;
    co_await gw::wait(waitSeconds);
    ++steps;
    resumedFrame = frameNow();
  }
  // One step per frame, forever.
  gw::Task Ticking() {
    Alive alive;
    for (;;) {
      ++steps;
      co_await gw::nextFrame();
    }
  }
  gw::Task ZeroWait() {
    ++steps;
    co_await gw::wait(0);
    ++steps;
    resumedFrame = frameNow();
  }
  gw::Task SwitchesItselfOff() {
    Alive alive;
    ++steps;
    toDeactivate->setActive(false);
    ++steps;  // the rest of the step still runs
    co_await gw::nextFrame();
    ++steps;
  }
  // After a first wait of the given kind (0 seconds, 1 next frame, 2 end of frame), switches
  // its own object off and carries on.
  gw::Task SwitchesItselfOffAfterAWait(int kind) {
    Alive alive;
    ++steps;
    if (kind == 0) co_await gw::wait(0.5);
    if (kind == 1) co_await gw::nextFrame();
    if (kind == 2) co_await gw::endOfFrame();
    toDeactivate->setActive(false);
    ++steps;  // the rest of the step still runs
    co_await gw::nextFrame();
    ++steps;
  }
  // Waits a frame, so that the second wait begins inside a frame's resumes.
  gw::Task WaitsInsideAFrame(double seconds) {
    co_await gw::nextFrame();
    ++steps;
    resumedFrame = frameNow();
    co_await gw::wait(seconds);
    ++steps;
    resumedFrame = frameNow() - resumedFrame;
  }
  gw::Task Throws() {
    ++steps;
    co_await gw::nextFrame();
    throw std::runtime_error("sequence went wrong");
  }
  gw::Task ReadsMissingReference() {
    co_await gw::nextFrame();
    toDeactivate->setActive(false);
  }
  // Ticks, and as its frame unwinds stops every other sequence of this component.
  gw::Task StopsTheOthersWhenDropped() {
    struct StopsOnUnwind {
      CoreSeq* owner;
      ~StopsOnUnwind() { owner->stopAllSequences(); }
    } guard{this};
    Alive alive;
    for (;;) {
      ++steps;
      co_await gw::nextFrame();
    }
  }
  // Waits, and as its frame unwinds starts Ticking on this component.
  gw::Task StartsTickingWhenDropped() {
    struct StartsOnUnwind {
      CoreSeq* owner;
      ~StartsOnUnwind() { owner->startSequence(owner->Ticking()); }
    } guard{this};
    co_await gw::wait(100);
  }
};
GW_REGISTER(CoreSeq)

class Sequences : public gw::test::RuntimeTest {
 protected:
  CoreSeq& startWith(gw::RuntimeOptions options = {}) {
    CoreSeq* s = nullptr;
    start([&](gw::Scene& sc) { s = &sc.createObject("Holder").addComponent<CoreSeq>(); },
          std::move(options));
    rt().frame();
    return *s;
  }
  // Frames run until the sequence's wait resumed.
  int framesUntilSecondStep(CoreSeq& s) {
    int frames = 0;
    while (s.steps < 2 && frames < 100000) {
      rt().frame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(Sequences, StepZeroRunsInsideTheStartCall) {
  CoreSeq& s = startWith();
  s.startSequence(s.Waiting());
  EXPECT_EQ(s.steps, 1);
  EXPECT_EQ(scene().sequencer().running(), 1u);
}

struct WaitCase {
  double frameDt;
  float timeScale;
  int frames;  // the first frame at or past the wait, counted from the frame it began in
};
// Read in test names and failures.
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << "dt=" << c.frameDt << " scale=" << c.timeScale;
}

class TimedWait : public Sequences, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TimedWait, ResumesOnTheFirstFrameAtOrPastTheWait) {
  const WaitCase& c = GetParam();
  gw::RuntimeOptions options;
  options.frameDt = c.frameDt;
  CoreSeq& s = startWith(options);
  rt().clock().setTimeScale(c.timeScale);
  rt().frame();
  double began = rt().clock().time();
  s.startSequence(s.Waiting());
  EXPECT_EQ(framesUntilSecondStep(s), c.frames);
  EXPECT_GE(rt().clock().time() + 1e-9, began + 2.0);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TimedWait,
                         ::testing::Values(WaitCase{1.0 / 60, 1, 120}, WaitCase{1.0 / 30, 1, 60},
                                           WaitCase{0.02, 1, 100}, WaitCase{0.1, 1, 20},
                                           WaitCase{0.03, 1, 67}, WaitCase{0.7, 1, 3},
                                           WaitCase{1.0 / 60, 0.5f, 240},
                                           WaitCase{1.0 / 60, 4, 30}));

// A chain of short waits, as a typewriter's: each wait counts from the due time of the one
// before, so the chain keeps its pace whatever the frame time, several links ending in one frame.
struct CoreChain : gw::Component {
  std::vector<double> stepTimes;  // the sequencer's time at each step
  gw::Task Chain(int links, double seconds) {
    for (int i = 0; i < links; ++i) {
      co_await gw::wait(seconds);
      stepTimes.push_back(scene().sequencer().now());
    }
  }
};
GW_REGISTER(CoreChain)

struct ChainCase {
  double frameDt;
  int links;  // of 0.05 s each, done by the first frame a second or more after the start
};
// Read in test names and failures.
void PrintTo(const ChainCase& c, std::ostream* os) {
  *os << "dt=" << c.frameDt;
}

class ChainedWaits : public Sequences, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainedWaits, KeepTheirPaceWhateverTheFrameTime) {
  const ChainCase& c = GetParam();
  gw::RuntimeOptions options;
  options.frameDt = c.frameDt;
  CoreChain* chain = nullptr;
  start([&](gw::Scene& sc) { chain = &sc.createObject("Chain").addComponent<CoreChain>(); },
        options);
  rt().frame();
  double began = rt().clock().time();
  chain->startSequence(chain->Chain(40, 0.05));
  while (rt().clock().time() < began + 1 - 1e-9)
    rt().frame();
  ASSERT_EQ(chain->stepTimes.size(), static_cast<std::size_t>(c.links));
  for (std::size_t i = 0; i < chain->stepTimes.size(); ++i)
    EXPECT_NEAR(chain->stepTimes[i], began + 0.05 * static_cast<double>(i + 1), 1e-6) << i;
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ChainedWaits,
                         ::testing::Values(ChainCase{1.0 / 60, 20}, ChainCase{0.1, 20},
                                           ChainCase{0.5, 20}, ChainCase{1, 20},
                                           ChainCase{0.3, 24}));

// Resumes are logged by tag; waits are set interleaved so equal deadlines are not adjacent.
struct CoreSleeper : gw::Component {
  std::vector<int>* log = nullptr;
  gw::Task Sleep(double seconds, int tag) {
    co_await gw::wait(seconds);
    log->push_back(tag);
  }
};
GW_REGISTER(CoreSleeper)

TEST_F(Sequences, WaitsResumeByDeadlineThenInTheOrderSet) {
  std::vector<int> log;
  CoreSleeper* s = nullptr;
  start([&](gw::Scene& sc) { s = &sc.createObject("CoreSleeper").addComponent<CoreSleeper>(); });
  s->log = &log;
  rt().frame();
  const std::pair<double, int> waits[] = {{0.5, 1}, {0.2, 2}, {0.5, 3}, {0.3, 4}, {0.2, 5},
                                          {0.5, 6}, {0.9, 7}, {0.3, 8}, {0.5, 9}, {0.2, 10}};
  for (auto [seconds, tag] : waits)
    s->startSequence(s->Sleep(seconds, tag));
  rt().runFor(1);
  // Within one frame, earlier deadlines first; equal ones in the order set.
  EXPECT_EQ(log, (std::vector<int>{2, 5, 10, 4, 8, 1, 3, 6, 9, 7}));
  EXPECT_EQ(scene().sequencer().running(), 0u);
}

TEST_F(Sequences, ZeroWaitAndNextFrameResumeInTheNextFrameNeverTheSame) {
  CoreSeq& s = startWith();
  s.startSequence(s.ZeroWait());
  uint64_t began = rt().clock().frameCount();
  EXPECT_EQ(s.steps, 1);
  rt().frame();
  EXPECT_EQ(s.steps, 2);
  EXPECT_EQ(s.resumedFrame, began + 1);

  for (double odd : {-1.0, std::nan(""), 1e-12}) {  // waits that are due at once last a frame
    s.steps = 0;
    s.waitSeconds = odd;
    s.startSequence(s.Waiting());
    EXPECT_EQ(s.steps, 1) << odd;
    rt().frame();
    EXPECT_EQ(s.steps, 2) << odd;
  }

  s.steps = 0;
  s.startSequence(s.Ticking());
  rt().frame();
  EXPECT_EQ(s.steps, 2);
  rt().runFrames(3);
  EXPECT_EQ(s.steps, 5);
}

// Starts a sequence on another component from inside the frame's update phase.
struct CoreSeqStarter : gw::Component {
  gw::Ref<CoreSeq> target;
  std::string byName;  // empty: the zero wait, by call
  bool done = false;
  static void describe(gw::ClassBuilder<CoreSeqStarter>& c) {
    c.field("target", &CoreSeqStarter::target);
  }
  void update() override {
    if (done) return;
    done = true;
    if (!byName.empty()) {
      target->startSequence(byName);
    } else {
      target->startSequence(target->ZeroWait());
    }
  }
};
GW_REGISTER(CoreSeqStarter)

TEST_F(Sequences, StartedByAnotherComponentAndByName) {
  CoreSeq* seq = nullptr;
  CoreSeqStarter* zero = nullptr;
  CoreSeqStarter* named = nullptr;
  start([&](gw::Scene& s) {
    seq = &s.createObject("Holder").addComponent<CoreSeq>();
    seq->waitSeconds = 0.5;
    zero = &s.createObject("Zero").addComponent<CoreSeqStarter>();
    zero->target = seq;
    named = &s.createObject("Named").addComponent<CoreSeqStarter>();
    named->target = seq;
    named->byName = "Waiting";
    named->done = true;
  });
  rt().frame();  // the zero wait begins during this frame's updates
  EXPECT_EQ(seq->steps, 1);
  uint64_t began = rt().clock().frameCount();
  rt().frame();
  EXPECT_EQ(seq->steps, 2);
  EXPECT_EQ(seq->resumedFrame, began + 1);

  seq->steps = 0;
  named->done = false;
  rt().frame();
  EXPECT_EQ(seq->steps, 1);
  rt().runFor(0.5);
  EXPECT_EQ(seq->steps, 2);
}

TEST_F(Sequences, AnUnknownSequenceNameIsASceneError) {
  CoreSeq& s = startWith();
  EXPECT_THROW(s.startSequence("NoSuchSequence"), gw::SceneError);
  // From inside a hook, it is reported and the frame goes on.
  auto& starter = scene().createObject("Starter").addComponent<CoreSeqStarter>();
  starter.target = &s;
  starter.byName = "NoSuchSequence";
  s.startSequence(s.Ticking());
  EXPECT_NO_THROW(rt().frame());
  EXPECT_TRUE(
      gw::Log::contains(gw::LogLevel::SceneError,
                        "CoreSeqStarter on /Starter (update): CoreSeq has no sequence named "
                        "\"NoSuchSequence\""));
  EXPECT_EQ(s.steps, 2);
}

TEST_F(Sequences, EndOfFrameWaitResumesAfterLateUpdatesOfTheSameFrame) {
  struct EndOfFrame : gw::Component {
    std::vector<std::string> log;
    void update() override {
      if (log.empty()) startSequence(Run());
      log.push_back("update");
    }
    void lateUpdate() override { log.push_back("late"); }
    gw::Task Run() {
      co_await gw::endOfFrame();
      log.push_back("end");
      co_await gw::endOfFrame();
      log.push_back("end");
    }
  };
  EndOfFrame* e = nullptr;
  start([&](gw::Scene& s) { e = &s.createObject("E").addComponent<EndOfFrame>(); });
  rt().runFrames(2);
  EXPECT_EQ(e->log, (std::vector<std::string>{"update", "late", "end", "update", "late", "end"}));
}

class Stopping : public Sequences {};
class StoppingByDeactivation : public Sequences, public ::testing::WithParamInterface<bool> {};

TEST_P(StoppingByDeactivation, OfTheOwnerOrAParentStopsForGood) {
  bool viaParent = GetParam();
  Alive::count = 0;
  CoreSeq* s = nullptr;
  gw::GameObject* parent = nullptr;
  start([&](gw::Scene& sc) {
    parent = &sc.createObject("Parent");
    s = &sc.createObject("Holder", parent).addComponent<CoreSeq>();
  });
  s->startSequence(s->Ticking());
  rt().frame();
  ASSERT_EQ(s->steps, 2);
  gw::GameObject& off = viaParent ? *parent : s->gameObject();
  off.setActive(false);
  EXPECT_EQ(scene().sequencer().running(), 0u);
  EXPECT_EQ(Alive::count, 0) << "the dropped sequence's locals unwound";
  rt().frame();
  off.setActive(true);
  rt().runFrames(3);
  EXPECT_EQ(s->steps, 2);
}
INSTANTIATE_TEST_SUITE_P(OwnerOrParent, StoppingByDeactivation, ::testing::Bool());

// A dropped frame whose locals stop the owner's other sequences as they unwind: each sequence is
// dropped once, whichever of them was started first and whatever stopped them.
TEST_F(Stopping, LocalsThatStopTheOwnersSequencesAsTheyUnwind) {
  struct Case {
    const char* name;
    bool guardStartedLast;
    bool destroy;  // else deactivate
  };
  startWith();
  for (const Case& c : {Case{"guard last, deactivated", true, false},
                        Case{"guard first, deactivated", false, false},
                        Case{"guard last, destroyed", true, true}}) {
    SCOPED_TRACE(c.name);
    Alive::count = 0;
    gw::GameObject& holder = scene().createObject(c.name);
    CoreSeq& s = holder.addComponent<CoreSeq>();
    CoreSeq& other = holder.addComponent<CoreSeq>();
    other.startSequence(other.Ticking());
    if (!c.guardStartedLast) s.startSequence(s.StopsTheOthersWhenDropped());
    s.startSequence(s.Ticking());
    s.startSequence(s.Waiting());
    if (c.guardStartedLast) s.startSequence(s.StopsTheOthersWhenDropped());
    ASSERT_EQ(Alive::count, 4);
    if (c.destroy) {
      scene().destroy(s);
      rt().frame();
      EXPECT_EQ(scene().sequencer().running(), 1u) << "the other component's sequence runs on";
      EXPECT_EQ(Alive::count, 1);
      int ticks = other.steps;
      rt().runFrames(3);
      EXPECT_EQ(other.steps, ticks + 3);
      holder.setActive(false);
    } else {
      s.gameObject().setActive(false);
      EXPECT_EQ(scene().sequencer().running(), 0u);
      EXPECT_EQ(Alive::count, 0);
      s.gameObject().setActive(true);
      int steps = s.steps;
      rt().runFor(3);
      EXPECT_EQ(s.steps, steps) << "no dropped sequence resumes";
    }
  }
}

TEST_F(Stopping, ASequenceStartedWhileTheOwnersAreDroppedRunsOn) {
  Alive::count = 0;
  CoreSeq& s = startWith();
  s.startSequence(s.StartsTickingWhenDropped());
  s.startSequence(s.Waiting());
  s.stopAllSequences();
  EXPECT_EQ(scene().sequencer().running(), 1u);
  EXPECT_EQ(Alive::count, 1);
  int steps = s.steps;
  rt().runFrames(3);
  EXPECT_EQ(s.steps, steps + 3);
}

// Sequences of several owners share the scene's slots: a stop drops its owner's alone, also from a
// slot another owner's sequence took before it.
TEST_F(Stopping, OnlyTheOwnersSequencesStopWhicheverSlotsTheyHold) {
  Alive::count = 0;
  startWith();
  CoreSeq& a = scene().createObject("A").addComponent<CoreSeq>();
  CoreSeq& b = scene().createObject("B").addComponent<CoreSeq>();
  a.startSequence(a.Ticking());
  b.startSequence(b.Ticking());
  a.startSequence(a.Waiting());
  b.startSequence(b.Waiting());
  a.stopAllSequences();
  EXPECT_EQ(scene().sequencer().running(), 2u);
  EXPECT_EQ(Alive::count, 2);
  b.startSequence(b.Ticking());  // into a slot that one of a's held
  a.stopAllSequences();
  EXPECT_EQ(scene().sequencer().running(), 3u);
  int ticks = b.steps;
  rt().frame();
  EXPECT_EQ(b.steps, ticks + 2);
  b.gameObject().setActive(false);
  EXPECT_EQ(scene().sequencer().running(), 0u);
  EXPECT_EQ(Alive::count, 0);
}

// Two scenes driven by hand, side by side: a sequence runs with its owner's scene, and one that a
// dropped frame starts as its scene unloads is not begun.
TEST(SequencesOfTwoScenes, RunWithTheirOwnersSceneAndNoneStartsAsItUnloads) {
  Alive::count = 0;
  gw::Log::clear();
  auto first = std::make_unique<gw::Scene>("first");
  gw::Scene second{"second"};
  gw::FrameTestAccess::awakeAll(*first);
  gw::FrameTestAccess::awakeAll(second);
  CoreSeq& a = first->createObject("A").addComponent<CoreSeq>();
  CoreSeq& b = second.createObject("B").addComponent<CoreSeq>();
  a.startSequence(a.Ticking());
  a.startSequence(a.StartsTickingWhenDropped());
  b.startSequence(b.Ticking());
  EXPECT_EQ(first->sequencer().running(), 2u);
  EXPECT_EQ(second.sequencer().running(), 1u);
  gw::FrameTestAccess::beginFrame(second, 1, 1.0);
  gw::FrameTestAccess::resumeDueSequences(second);
  EXPECT_EQ(a.steps, 1);
  EXPECT_EQ(b.steps, 2);
  int made = Alive::made;
  first.reset();
  EXPECT_EQ(Alive::made, made) << "no sequence began as the scene unloaded";
  EXPECT_EQ(Alive::count, 1) << "only the second scene's sequence is alive";
  EXPECT_EQ(gw::Log::count(gw::LogLevel::Warning), 0u) << "an unload refuses a start silently";
  gw::FrameTestAccess::beginFrame(second, 2, 2.0);
  gw::FrameTestAccess::resumeDueSequences(second);
  EXPECT_EQ(b.steps, 3);
}

TEST_F(Stopping, ASequenceThatDeactivatesItsObjectFinishesItsStepAndIsDropped) {
  Alive::count = 0;
  CoreSeq& s = startWith();
  s.toDeactivate = &s.gameObject();
  s.startSequence(s.SwitchesItselfOff());
  EXPECT_EQ(s.steps, 2);
  EXPECT_EQ(scene().sequencer().running(), 0u);
  EXPECT_EQ(Alive::count, 0);
  s.gameObject().setActive(true);
  rt().runFrames(3);
  EXPECT_EQ(s.steps, 2);
}

TEST_F(Stopping, AStepResumedAfterAWaitThatDeactivatesItsObjectIsItsLast) {
  Alive::count = 0;
  CoreSeq& s = startWith();
  s.toDeactivate = &s.gameObject();
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    s.steps = 0;
    s.gameObject().setActive(true);
    s.startSequence(s.SwitchesItselfOffAfterAWait(kind));
    rt().runFor(1);
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(scene().sequencer().running(), 0u);
    EXPECT_EQ(Alive::count, 0);
    s.gameObject().setActive(true);
    rt().runFrames(3);
    EXPECT_EQ(s.steps, 2);
  }
}

TEST_F(Sequences, AWaitThatIsDueAtOnceLastsAFrameEvenWhenBegunInsideAFrame) {
  CoreSeq& s = startWith();
  for (double seconds : {0.0, gw::kTimeTolerance / 10, gw::kTimeTolerance, -1.0}) {
    SCOPED_TRACE(seconds);
    s.steps = 0;
    s.startSequence(s.WaitsInsideAFrame(seconds));
    rt().frame();
    EXPECT_EQ(s.steps, 1);
    rt().frame();
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(s.resumedFrame, 1u) << "frames between the wait and its end";
  }
}

TEST_F(Stopping, DisablingTheComponentDoesNotStopIt) {
  CoreSeq& s = startWith();
  s.startSequence(s.Ticking());
  s.setEnabled(false);
  rt().runFrames(3);
  EXPECT_EQ(s.steps, 4);
}

TEST_F(Stopping, DestroyingTheObjectStopsIt) {
  Alive::count = 0;
  CoreSeq& s = startWith();
  s.startSequence(s.Ticking());
  s.startSequence(s.Waiting());
  scene().destroy(s.gameObject());
  EXPECT_EQ(scene().sequencer().running(), 2u);  // destruction waits for the frame's end
  rt().frame();
  EXPECT_EQ(scene().find("Holder"), nullptr);
  EXPECT_EQ(scene().sequencer().running(), 0u);
  EXPECT_EQ(Alive::count, 0);
  rt().runFor(3);
}

TEST_F(Stopping, AFaultInAStepIsReportedAndEndsOnlyThatSequence) {
  CoreSeq& s = startWith();
  s.startSequence(s.Throws());
  s.startSequence(s.ReadsMissingReference());
  s.startSequence(s.Ticking());
  rt().frame();
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                "CoreSeq on /Holder (sequence): sequence went wrong"));
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                "CoreSeq.toDeactivate on /Holder: reference is not configured"));
  EXPECT_EQ(scene().sequencer().running(), 1u);
  rt().frame();
  EXPECT_EQ(s.steps, 1 + 3);  // the throwing step 0, and three ticks
}

TEST_F(Stopping, NotStartedOnAnInactiveObject) {
  CoreSeq& s = startWith();
  s.gameObject().setActive(false);
  s.startSequence(s.Waiting());
  EXPECT_EQ(s.steps, 0);
  EXPECT_EQ(scene().sequencer().running(), 0u);
}

// Starts CoreSeq::Ticking on its target from its update and from its late update, once each.
struct CoreSeqLateStarter : gw::Component {
  gw::Ref<CoreSeq> fromUpdate;
  gw::Ref<CoreSeq> fromLateUpdate;
  bool done = false;
  static void describe(gw::ClassBuilder<CoreSeqLateStarter>& c) {
    c.field("fromUpdate", &CoreSeqLateStarter::fromUpdate);
    c.field("fromLateUpdate", &CoreSeqLateStarter::fromLateUpdate);
  }
  void update() override {
    if (!done) fromUpdate->startSequence(fromUpdate->Ticking());
  }
  void lateUpdate() override {
    if (!done) fromLateUpdate->startSequence(fromLateUpdate->Ticking());
    done = true;
  }
};
GW_REGISTER(CoreSeqLateStarter)

TEST_F(Sequences, NextFrameWaitsBegunBeforeOrAfterTheResumesWaitForTheNextFrame) {
  CoreSeq *early = nullptr, *late = nullptr;
  CoreSeqLateStarter* starter = nullptr;
  start([&](gw::Scene& sc) {
    early = &sc.createObject("Early").addComponent<CoreSeq>();
    late = &sc.createObject("Late").addComponent<CoreSeq>();
    starter = &sc.createObject("Starter").addComponent<CoreSeqLateStarter>();
  });
  starter->fromUpdate = early;
  starter->fromLateUpdate = late;
  rt().frame();  // step 0 of both, before and after the frame's resumes
  EXPECT_EQ(early->steps, 1);
  EXPECT_EQ(late->steps, 1);
  for (int frame = 2; frame <= 4; ++frame) {
    rt().frame();
    EXPECT_EQ(early->steps, frame);
    EXPECT_EQ(late->steps, frame);
  }
  EXPECT_EQ(scene().sequencer().running(), 2u);
}

}  // namespace
