// The dumpster slider on the dump truck prefab: tilting, the dump at 21, and the delays to the
// celebration and the level's end by mode and level.
#include <string>

#include "machines/dumpster_controller.h"
#include "machines/machine_level.h"
#include "platform/media/animator.h"
#include "platform/ui/slider.h"

namespace {

using gw::test::localPitch;
using gw::test::machine;

// The truck's DumpsterController gets the level's slider and heap.
const char* kDumpTruck = R"("override": {".": {"components": {"DumpsterController":
    {"slider": "/DumpSlider", "concreteWaste": "/ConcreteWaste"}}}})";
// The listener is wired by object path and call name, so setValue() in a test reaches UpDown the
// way a moved slider does. The maximum of 30 leaves room above 21, which the cases with values 25
// and 30 use.
const char* kSlider = R"({"name": "DumpSlider", "components": [{"type": "Slider", "maxValue": 30,
    "onValueChanged": {"target": "/Level/Vehicle", "call": "DumpsterController.UpDown"}}]})";
// The heap starts inactive, so finding it shown after the dump means the dump activated it.
const char* kHeap = R"({"name": "ConcreteWaste", "active": false})";

class DumpsterTest : public gw::test::MachineLevelTest {
 protected:
  // Loads the dump truck with its controller's references pointed at the two top-level objects,
  // then closes the instruction so the engine is running before the slider moves. It can be called
  // repeatedly in one test, since each call loads the scene again.
  void loadDumpLevel(Modes mode, int32_t level) {
    loadLevel({mode, level, machine("slider_dump_truck", kDumpTruck), {kSlider, kHeap}});
    acceptInstruction();
  }
  gw::Slider& slider() { return component<gw::Slider>("/DumpSlider"); }
  // The effect is found by position as the truck's first child, so reordering the prefab's
  // children would break this check.
  bool dumpEffectShown() { return vehicle().child(0).activeSelf(); }
  float pitchOf(const std::string& part) { return localPitch(find("/Level/Vehicle/" + part)); }
};

TEST_F(DumpsterTest, BelowTwentyOneTheSliderOnlyTiltsTheParts) {
  loadDumpLevel(Modes::roadConstructionMode, 1);
  // Just under the dump value of 21. The expected pitches are multiples of it: the tailgate, for
  // instance, stands at 2.4 * 20.99 = 50.376 degrees and the ram at -33.584.
  const float v = 20.99f;
  slider().setValue(v);

  EXPECT_NEAR(pitchOf("Body"), -v, 1e-3);
  EXPECT_NEAR(pitchOf("Body/Tailgate"), 2.4f * v, 1e-3);
  EXPECT_NEAR(pitchOf("Linkage/Ram"), -1.6f * v, 1e-3);
  EXPECT_NEAR(pitchOf("Linkage/Arm"), 0.78f * v, 1e-3);
  // A dump in road level 1 would win after 6.5 + 3 = 9.5 s, so 15 s is long enough to show that
  // none was started.
  rt().runFor(15);
  EXPECT_TRUE(shown("/DumpSlider"));
  EXPECT_FALSE(dumpEffectShown());
  EXPECT_FALSE(shown("/RoadVictoryEffect"));
  EXPECT_FALSE(levelWon());
  EXPECT_EQ(sceneErrors(), 0u);
}

struct DumpCase {
  const char* name;
  Modes mode;
  int32_t level;
  float value;
  bool waste;               // the truck's "waste" animation
  bool heap;                // concreteWaste shown
  const char* celebration;  // the list whose record is celebrated: "Road" or "Snow"
  double effects;           // seconds from the dump to the celebration
  double complete;          // seconds from the celebration to the level's end
};

TEST_F(DumpsterTest, AtTwentyOneTheLoadIsDumpedAndTheLevelEndsAfterItsModeAndLevelDelays) {
  // Level 5 shows the heap, waits 10 s and celebrates from the road list in all three modes, snow
  // included. The other snow levels use the snow list and take 30 s to complete instead of 3.
  const DumpCase cases[] = {
      {"road 3", Modes::roadConstructionMode, 3, 21, true, false, "Road", 6.5, 3},
      {"road 5", Modes::roadConstructionMode, 5, 21, true, true, "Road", 10, 3},
      {"road 1", Modes::roadConstructionMode, 1, 25, false, false, "Road", 6.5, 3},
      {"snow 5", Modes::snowMode, 5, 21, true, true, "Road", 10, 3},
      {"snow 7", Modes::snowMode, 7, 21, false, false, "Snow", 6.5, 30},
      {"snow 2", Modes::snowMode, 2, 30, true, false, "Snow", 6.5, 30},
      {"tunnel 5", Modes::tunnelConstructionMode, 5, 21, true, true, "Road", 10, 3},
      {"tunnel 2", Modes::tunnelConstructionMode, 2, 21, false, false, "Road", 6.5, 3},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    loadDumpLevel(c.mode, c.level);
    const std::string list = c.celebration;
    const std::string other = list == "Road" ? "Snow" : "Road";
    // Taken before the slider moves, because the dump starts inside setValue(): the checks right
    // after it run without a frame in between.
    const double t0 = now();
    slider().setValue(c.value);

    EXPECT_FALSE(shown("/DumpSlider"));
    EXPECT_EQ(vehicle().require<gw::Animator>().getBool("waste"), c.waste);
    EXPECT_TRUE(dumpEffectShown());
    EXPECT_EQ(shown("/ConcreteWaste"), c.heap);

    // The extra second past the expected end lets a late or repeated change show up. For "snow 7"
    // the window is 6.5 + 30 + 1 = 37.5 s, with the win expected at 36.5 s.
    auto changes = changesOver({[&] { return shown("/" + list + "VictoryEffect"); },
                                [&] { return shown("/" + list + "EndCamera"); },
                                [&] { return dumpEffectShown(); }, [&] { return levelWon(); }},
                               c.effects + c.complete + 1);
    const double celebrated = t0 + c.effects;
    EXPECT_TRUE(changedAt(changes[0], {celebrated})) << "victory effect";
    EXPECT_TRUE(changedAt(changes[1], {celebrated})) << "end camera";
    EXPECT_TRUE(changedAt(changes[2], {celebrated})) << "dumping effect hidden";
    EXPECT_TRUE(changedAt(changes[3], {celebrated + c.complete})) << "level complete";
    EXPECT_FALSE(shown("/" + other + "VictoryEffect"));
    EXPECT_FALSE(shown("/" + other + "EndCamera"));
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(DumpsterTest, ACelebrationRecordMissingFromTheRoadListIsASceneErrorAndTheGameGoesOn) {
  // A snow level whose scene has no road record at level 5: the heap path reads the road list.
  loadDumpLevel(Modes::snowMode, 5);
  // Cleared after loading, so the level starts normally and the list is empty by the time the
  // celebration looks for its record.
  GameMaster::instance->roadconstructionModeLevelInfo.clear();
  slider().setValue(21);
  // The heap path celebrates 10 s after the dump, so 11 s takes the run past the failed lookup.
  rt().runFor(11);

  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "roadconstructionModeLevelInfo"));
  EXPECT_FALSE(dumpEffectShown());
  EXPECT_FALSE(levelWon());
  rt().runFor(1);
  EXPECT_TRUE(controller().engineRunning());
}

}  // namespace
