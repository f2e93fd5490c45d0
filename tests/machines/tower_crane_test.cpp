// The tower crane on the road level scene: its stages walked slider move by slider move, the exact
// 76 and 0 of the jib, jib, hook and rope following the sliders, the level end 3 s after the last
// lift, and the tower-crane prefab shown by the parking script and driven through its stages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "machines/tower_crane_controller.h"
#include "platform/binding.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/scene_loader.h"
#include "platform/ui/slider.h"
#include "support/level_fixture.h"

namespace {

using gw::Vec3;

// Also the index of the level record that the celebration tests read and alter.
constexpr int32_t kLevel = 1;

// Plain pointers into the loaded scene, which owns the objects. They go stale when the scene is
// loaded again, so startCrane fills a new set on each load.
struct Crane {
  TowerCraneController* controller = nullptr;
  gw::Slider* jib = nullptr;   // slider1
  gw::Slider* hook = nullptr;  // slider2
  gw::Transform* arm = nullptr;
  gw::Transform* hookBlock = nullptr;
  gw::Transform* rope = nullptr;
  gw::GameObject* pipeInHook = nullptr;
  gw::GameObject* pipeInTruck = nullptr;
  gw::GameObject* pipeInRoad = nullptr;
};

// A slider whose object carries five guidance children, 3 shown and 4 hidden, as scenes lay
// them out.
gw::Slider& addSlider(gw::Scene& s, gw::GameObject& panel, const char* name, float max,
                      gw::GameObject& crane, const char* operation, bool shown) {
  // The guidance children are found by index later on, so their creation order matters: FirstCue
  // is child 3 and SecondCue is child 4.
  gw::GameObject& o = s.createObject(name, &panel);
  for (const char* child : {"Title", "StartMark", "EndMark", "FirstCue", "SecondCue"}) {
    s.createObject(child, &o);
  }
  o.child(4).setActive(false);
  o.setActive(shown);
  gw::Slider& slider = o.addComponent<gw::Slider>();
  slider.setMaxValue(max);
  // Bound last, so that nothing done while the slider is being set up can reach the controller.
  slider.setOnValueChanged(gw::Binding{&crane, "TowerCraneController", operation, false, {}});
  return slider;
}

// Builds the smallest crane the controller can work with. The hook hangs below the jib through the
// trolley, so it swings along. The rope is a separate child of the jib and has to be moved and
// stretched on its own.
Crane buildCrane(gw::Scene& s) {
  Crane c;
  gw::GameObject& root = s.createObject("TowerCrane");
  c.controller = &root.addComponent<TowerCraneController>();
  gw::GameObject& jib = s.createObject("Jib", &root);
  gw::GameObject& trolley = s.createObject("Trolley", &jib);
  gw::GameObject& hook = s.createObject("Hook", &trolley);
  c.pipeInHook = &s.createObject("PipeInHook", &hook);
  c.pipeInHook->setActive(false);
  c.rope = &s.createObject("HookRope", &jib).transform();
  c.arm = &jib.transform();
  c.hookBlock = &hook.transform();
  // The truck's and the road's pipes are roots of the scene, not children of the crane, so they
  // stay put while the jib turns. The pipe is carried by showing one of the three copies and
  // hiding the others.
  c.pipeInTruck = &s.createObject("PipeInTruck");
  c.pipeInRoad = &s.createObject("PipeInRoad");
  c.pipeInRoad->setActive(false);
  gw::GameObject& panel = s.createObject("SliderPanel");
  // The first stage needs the jib slider shown and the hook slider hidden. The hook's maximum of 5
  // allows the pick-up at 4.5 but keeps the put-down at 7 out of reach.
  c.jib = &addSlider(s, panel, "ArmSlider", 76, root, "ArmMove", true);
  c.hook = &addSlider(s, panel, "HookSlider", 5, root, "HookMove", false);

  TowerCraneController& t = *c.controller;
  t.slider1 = c.jib;
  t.arm = c.arm;
  t.slider2 = c.hook;
  t.hook = c.hookBlock;
  t.hookRope = c.rope;
  t.pipeInHook = c.pipeInHook;
  t.pipeInTruck = c.pipeInTruck;
  t.pipeInRoad = c.pipeInRoad;
  return c;
}

// Looks at the slider's own flag and ignores its parents, so a slider can count as shown while the
// panel around it is still hidden.
bool shown(const gw::Slider& s) {
  return s.gameObject().activeSelf();
}
bool cueShown(const gw::Slider& s, std::size_t i) {
  return s.gameObject().child(i).activeSelf();
}

// What a stage shows: the three flags, the sliders, their cues (children 3 and 4), the pipes.
struct Stage {
  bool second, up, third;
  bool jibShown, hookShown;
  bool jibCue3, jibCue4, hookCue3, hookCue4;
  bool pipeInHook, pipeInTruck, pipeInRoad;
  // The hook's range is part of the stage because it grows from 5 to 7.25 when the jib comes back.
  // Both numbers are exact in binary, so comparing them with == is sound.
  float hookMax;
  bool operator==(const Stage&) const = default;
};

// Lets the test library print a readable stage when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Stage& s) {
  return o << "{flags " << s.second << s.up << s.third << ", sliders " << s.jibShown << s.hookShown
           << ", jib cues " << s.jibCue3 << s.jibCue4 << ", hook cues " << s.hookCue3 << s.hookCue4
           << ", pipes hook/truck/road " << s.pipeInHook << s.pipeInTruck << s.pipeInRoad
           << ", hook max " << s.hookMax << "}";
}

// The values are matched to the fields by position. Most of them are bool, so a swapped pair would
// still compile and quietly compare the wrong things.
Stage stageOf(const Crane& c) {
  const TowerCraneController& t = *c.controller;
  return {t.second,
          t.up,
          t.third,
          shown(*c.jib),
          shown(*c.hook),
          cueShown(*c.jib, 3),
          cueShown(*c.jib, 4),
          cueShown(*c.hook, 3),
          cueShown(*c.hook, 4),
          c.pipeInHook->activeSelf(),
          c.pipeInTruck->activeSelf(),
          c.pipeInRoad->activeSelf(),
          c.hook->maxValue()};
}

// flags | sliders | jib cues, hook cues | pipes in hook, truck, road | hook maximum
constexpr Stage kSwingToTruck{false, false, false, true, false, true, false,
                              true,  false, false, true, false, 5};
// Reaching the truck just swaps the two sliders. Flags, cues and pipes stay as they were.
constexpr Stage kLowerToTruck{false, false, false, false, true,  false, false,
                              true,  false, false, true,  false, 5};
// The pick-up sets second and up, moves the pipe from truck to hook and switches the cues of both
// sliders, including the jib's, which is hidden at that moment.
constexpr Stage kLiftPipe{true,  true, false, false, true,  false, true,
                          false, true, true,  false, false, 5};
// Differs from the stage before just in which slider is shown: the hook is high enough, so the jib
// may turn again.
constexpr Stage kSwingBack{true,  true, false, true,  false, false, true,
                           false, true, true,  false, false, 5};
// The return of the jib clears up, gives the hook its first cue back and raises its maximum to
// 7.25, without which a put-down at 7 could not be reached.
constexpr Stage kLowerToRoad{true, false, false, false, true,  false, true,
                             true, false, true,  false, false, 7.25f};
// The put-down sets third, moves the pipe from hook to road and leaves the hook slider shown so
// that the empty hook can be raised.
constexpr Stage kLiftHook{true,  false, true,  false, true, false, true,
                          false, true,  false, false, true, 7.25f};
// The last lift hides the hook slider as well, so the player has nothing left to move.
constexpr Stage kFinished{true,  false, true,  false, false, false, true,
                          false, true,  false, false, true,  7.25f};

enum class Control { Jib, Hook };

// One slider move and the complete stage expected right after it. A move that should do nothing
// repeats the stage before it.
struct Move {
  Control control;
  float value;
  Stage after;
};

// The whole task, with the moves that must change nothing between the ones that advance it.
const Move kTask[] = {
    {Control::Jib, 40, kSwingToTruck}, {Control::Jib, 75.9f, kSwingToTruck},
    {Control::Jib, 76, kLowerToTruck}, {Control::Hook, 3, kLowerToTruck},
    {Control::Hook, 0, kLowerToTruck}, {Control::Hook, 4.4f, kLowerToTruck},
    {Control::Hook, 4.5f, kLiftPipe},  {Control::Hook, 3, kLiftPipe},
    {Control::Hook, 5, kLiftPipe},     {Control::Hook, 2, kSwingBack},
    {Control::Jib, 30, kSwingBack},    {Control::Jib, 0, kLowerToRoad},
    {Control::Hook, 1, kLowerToRoad},  {Control::Hook, 6.9f, kLowerToRoad},
    {Control::Hook, 7, kLiftHook},     {Control::Hook, 7.25f, kLiftHook},
    {Control::Hook, 5.1f, kLiftHook},  {Control::Hook, 5, kFinished},
};

class CraneTest : public gw::test::LevelTest {
 protected:
  // Puts the crane at its first stage in a newly loaded level. The optional adjust function runs
  // right after the crane is built and can alter the level records.
  Crane& startCrane(std::function<void(gw::test::LevelScene&)> adjust = {}) {
    gw::test::LevelSetup setup;
    // The function is captured by value because the setup is stored and used after this call's own
    // argument is gone.
    setup.extra = [this, adjust](gw::Scene& s, gw::test::LevelScene& level) {
      crane_ = buildCrane(s);
      if (adjust) adjust(level);
    };
    // The first call starts the level; later ones in the same test replace the stored setup and
    // load again, which lets a loop give each case an untouched crane.
    if (!started_) {
      startLevel(Modes::roadConstructionMode, kLevel, setup);
      started_ = true;
    } else {
      // The local variable setup hides the fixture's method of the same name, hence the explicit
      // this.
      this->setup() = setup;
      load(Modes::roadConstructionMode, kLevel);
    }
    rt().runFor(0.2);
    return crane_;
  }
  // A player can only move a slider that is shown.
  void move(Control control, float value) {
    gw::Slider& s = control == Control::Jib ? *crane_.jib : *crane_.hook;
    // Unlike shown, this also takes the parents into account, because a slider in a hidden panel
    // cannot be dragged either. A task step that relied on a hidden slider would fail here.
    ASSERT_TRUE(s.gameObject().activeInHierarchy()) << s.gameObject().name() << " is hidden";
    s.setValue(value);
  }
  // Plays the first moves of the task without checking the stages between them; by default it
  // plays the whole task.
  void runTask(std::size_t moves = std::size(kTask)) {
    for (std::size_t i = 0; i < moves; ++i)
      move(kTask[i].control, kTask[i].value);
  }
  // Reads the interface's isWon field by its name, so renaming that field breaks this helper.
  bool levelCompleted() { return *gw::test::sceneField<bool>(*level().ui, "isWon"); }

 private:
  bool started_ = false;
  Crane crane_;
};

TEST_F(CraneTest, StagesAdvanceOnlyOnTheirEvents) {
  Crane& c = startCrane();
  EXPECT_EQ(stageOf(c), kSwingToTruck) << "as the scene lays it out";
  // The moves just short of a limit matter as much as the others: 4.4 must not pick up where 4.5
  // does, 6.9 must not put down where 7 does, and 5.1 must not finish where 5 does.
  for (const Move& m : kTask) {
    SCOPED_TRACE(std::string(m.control == Control::Jib ? "jib to " : "hook to ") +
                 std::to_string(m.value));
    move(m.control, m.value);
    EXPECT_EQ(stageOf(c), m.after);
  }
}

// Only exactly 76 reaches the truck and only exactly 0 brings the jib back over the road.
TEST_F(CraneTest, TheJibAdvancesAtExactly76AndExactly0) {
  struct Case {
    float value;
    bool advances;
  };
  // The middle case is the largest float below 76, about 0.000008 less. It fails as soon as the
  // controller compares with a tolerance or a rounded value.
  const Case towardsTruck[] = {{75.9f, false}, {std::nextafter(76.f, 0.f), false}, {76, true}};
  for (const Case& k : towardsTruck) {
    SCOPED_TRACE(k.value);
    // A new crane for each value, since a case that advances hides the jib slider and leaves the
    // stage under test.
    Crane& c = startCrane();
    move(Control::Jib, k.value);
    EXPECT_EQ(stageOf(c), k.advances ? kLowerToTruck : kSwingToTruck);
  }
  // Here the middle case is the smallest float above zero, so a test against a small threshold
  // instead of zero would be caught.
  const Case backToRoad[] = {{0.1f, false}, {std::nextafter(0.f, 1.f), false}, {0, true}};
  for (const Case& k : backToRoad) {
    SCOPED_TRACE(k.value);
    Crane& c = startCrane();
    runTask(10);  // up to the swing back, the jib still at 76
    ASSERT_EQ(stageOf(c), kSwingBack);
    move(Control::Jib, k.value);
    EXPECT_EQ(stageOf(c), k.advances ? kLowerToRoad : kSwingBack);
  }
}

TEST_F(CraneTest, JibHookAndRopeFollowTheSliders) {
  Crane& c = startCrane();
  move(Control::Jib, 40);
  // The jib turns against the sign of the slider: 40 on the slider is a yaw of -40. The small
  // angle allowed covers rounding in the rotation.
  EXPECT_LT(gw::angleBetween(c.arm->localRotation(), gw::Quat::euler({0, -40, 0})), 0.05f);
  // The hook slider stays hidden until the jib is at 76, so this move has to come before any hook
  // move.
  move(Control::Jib, 76);
  move(Control::Hook, 3);
  EXPECT_EQ(c.hookBlock->localPosition(), (Vec3{0, -3, 0}));
  // The rope grows from its middle, so it is lowered as it is stretched. At 3 the offset is -0.66
  // * 3 = -1.98 and the scale 1.27 * 3 = 3.81; the other axes keep their values.
  EXPECT_EQ(c.rope->localPosition(), (Vec3{-9.659f, -0.66f * 3, 0.403f}));
  EXPECT_EQ(c.rope->localScale(), (Vec3{0.028f, 1.27f * 3, 0.039f}));
  move(Control::Hook, 0);
  EXPECT_EQ(c.hookBlock->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(c.rope->localScale().y, 0) << "no rope at the top";
}

TEST_F(CraneTest, TheLevelCompletesThreeSecondsAfterTheLastLiftWithNoSliderShown) {
  Crane& c = startCrane();
  runTask();
  const double lifted = now();
  const gw::test::LevelContent& record = level().levels[kLevel];
  // The celebration starts with the last lift itself, while the level counts as completed 3 s
  // later.
  EXPECT_TRUE(record.victoryEffect->activeSelf());
  EXPECT_TRUE(record.endCamera->activeSelf());
  EXPECT_FALSE(levelCompleted());
  const auto completed = runUntil([&] {
    // Checked inside the polled condition, so a slider that came back for a moment during the wait
    // would be noticed, not just one still shown at the end.
    EXPECT_FALSE(shown(*c.jib) || shown(*c.hook));
    return levelCompleted();
  });
  EXPECT_TRUE(seenAt(completed, lifted + 3));
}

TEST_F(CraneTest, ALevelRecordWithoutItsCelebrationStillCompletes) {
  startCrane([](gw::test::LevelScene& level) {
    // Takes the reference out before the task is played, so the final hook move runs into it when
    // it tries to start the celebration.
    level.gameMaster->roadconstructionModeLevelInfo[kLevel].victoryEffect.reset();
  });
  runTask();
  const double lifted = now();
  // The failure is logged under the slider callback in which it happened, naming the component,
  // its object and HookMove.
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError,
                                "TowerCraneController on /TowerCrane (HookMove)"));
  // The countdown to completion must not depend on the celebration having succeeded, or the player
  // would be stuck in a finished level.
  EXPECT_TRUE(seenAt(runUntil([&] { return levelCompleted(); }), lifted + 3));
}

// ---------------------------------------------------------------------------------------------
// The prefab

constexpr const char* kPrefabScene = R"({"objects": [
  {"prefab": "machines/tower_crane", "name": "TowerCrane",
   "override": {".": {"components": {"TowerCraneController": {
     "pipeInTruck": "/PipeTruck/Pipe", "pipeInRoad": "/Road/Pipe"}}}}},
  {"name": "PipeTruck", "position": [-9.7, 0, 0], "children": [{"name": "Pipe"}]},
  {"name": "Road", "position": [0, 0, -9.7], "children": [{"name": "Pipe", "active": false}]}]})";

class CranePrefabTest : public gw::test::RuntimeTest {
 protected:
  // Loads the scene text alone, with no level around it, so what is tested is the wiring the
  // prefab brings along and the two pipes the scene adds.
  gw::Scene& loadPrefabScene() { return startSceneFile("crane", kPrefabScene); }
};

// The crane's pipes lie in the level, so the prefab leaves them to the scene that places it; the
// check finds a placement that forgets them, as it finds the interface without its victory panel.
TEST(RequiredReferences, ThePlacementOfAPrefabMustSetWhatThePrefabLeavesOpen) {
  // Pairs a scene with the references the loader should report as missing, in the order it reports
  // them.
  struct Case {
    std::string scene;
    std::vector<std::string> unset;
  };
  const std::vector<Case> cases = {
      {kPrefabScene, {}},
      {R"({"objects": [{"prefab": "machines/tower_crane", "name": "TowerCrane"}]})",
       {"TowerCraneController.pipeInTruck", "TowerCraneController.pipeInRoad"}},
      {R"({"objects": [{"prefab": "ui/level_interface", "name": "LevelInterface",
           "override": {".": {"components": {"UiManager": {"victoryPanel": null}}}}}]})",
       {"UiManager.victoryPanel"}},
  };
  // Sets the check to placed objects, so the references a prefab leaves open are judged where a
  // scene places it.
  gw::SceneLoader loader(std::filesystem::path(GW_SOURCE_DIR) / "assets",
                         gw::LoadChecks{gw::LoadChecks::Required::Placed});
  for (const Case& c : cases) {
    std::vector<std::string> unset;
    for (const gw::LoadError& e : loader.loadText(c.scene, "scene.json", "scene", -1).errors) {
      const std::string prefix = "required reference not set: ";
      // A search limited to position 0 works as a starts-with test, so an error of another kind
      // fails here instead of passing for a missing reference.
      EXPECT_EQ(e.message.rfind(prefix, 0), 0u) << e.toString();
      // Cutting off the prefix leaves component and field, such as
      // TowerCraneController.pipeInTruck.
      unset.push_back(e.message.substr(prefix.size()));
    }
    EXPECT_EQ(unset, c.unset) << c.scene;
  }
}

TEST_F(CranePrefabTest, ShownByTheParkingScriptItsSlidersCarryThePipeToTheRoad) {
  gw::Scene& s = loadPrefabScene();
  ASSERT_EQ(gw::Log::count(gw::LogLevel::Error), 0u);
  // One frame runs first, so the layout is read after the scene has started.
  rt().frame();
  TowerCraneController& crane = s.find("/TowerCrane")->require<TowerCraneController>();
  gw::Slider& jib = *crane.slider1;
  gw::Slider& hook = *crane.slider2;
  gw::GameObject& panel = *s.find("/TowerCrane/SliderPanel");

  // The layout the task expects until the truck is parked.
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(jib.gameObject().parent(), &panel);
  EXPECT_EQ(hook.gameObject().parent(), &panel);
  // The sliders already carry the flags for the first stage inside the hidden panel, so showing
  // the panel is all it takes to begin.
  EXPECT_TRUE(shown(jib));
  EXPECT_FALSE(shown(hook));
  for (const gw::Slider* slider : {&jib, &hook}) {
    EXPECT_TRUE(cueShown(*slider, 3));
    EXPECT_FALSE(cueShown(*slider, 4));
  }
  EXPECT_EQ(jib.minValue(), 0);
  EXPECT_EQ(jib.maxValue(), 76);
  // The prefab chooses its own maximum, so the test checks the range it must lie in: at least 4.5
  // for the pick-up to be reachable.
  EXPECT_GE(hook.maxValue(), 4.5f);
  EXPECT_LT(hook.maxValue(), 7) << "or the put-down could fire before the swing back";
  EXPECT_EQ(crane.hookRope->localScale().y, 0);
  EXPECT_FALSE(crane.pipeInHook->activeSelf());

  panel.setActive(true);  // as the truck-parking zone does
  jib.setValue(76);
  // Going to the slider's end must be enough for the pick-up, whatever maximum the prefab has.
  hook.setValue(hook.maxValue());
  EXPECT_TRUE(crane.pipeInHook->activeSelf());
  EXPECT_FALSE(s.find("/PipeTruck/Pipe")->activeSelf());
  hook.setValue(2);
  // The values are set directly here, without the fixture's check for hidden sliders, so the test
  // confirms that the player could reach the next slider.
  ASSERT_TRUE(shown(jib));
  jib.setValue(0);
  ASSERT_TRUE(shown(hook));
  EXPECT_EQ(hook.maxValue(), 7.25f);
  // This value is within range only because the swing back has just raised the maximum to 7.25.
  hook.setValue(7);
  EXPECT_TRUE(crane.third);
  EXPECT_TRUE(s.find("/Road/Pipe")->activeSelf());
  EXPECT_FALSE(crane.pipeInHook->activeSelf());
  EXPECT_EQ(crane.hook->localPosition(), (Vec3{0, -7, 0}));
  // Compares where the jib points with plain forward: with the slider back at 0 its rotation must
  // have returned to none, apart from rounding.
  EXPECT_LT(gw::distance(crane.arm->localRotation().rotate(Vec3::forward()), Vec3::forward()),
            1e-5f)
      << "the jib is back over the road";
  // A reference wired wrongly in the prefab would have been logged by one of the slider callbacks
  // above.
  EXPECT_EQ(gw::Log::count(gw::LogLevel::SceneError), 0u);
}

}  // namespace
