// The rock cutter prefab's cutting head with its two cutters: slices of a cave wall in a tunnel
// level, stones in a snow level. Physics steps run one per frame. The cutter is made kinematic
// and placed by hand where a test needs contact for an exact number of steps.
#include <string>

#include "machines/cave_cutting.h"
#include "machines/machine_level.h"
#include "machines/stone_cutting.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/renderer.h"
#include "platform/sanitizer.h"
#include "support/allocation_counter.h"

namespace {

using gw::test::machine;

// The cutting head reaches 3.6..4.9 ahead of the cutter's origin at a height of 2..3.2, the
// rest of the cutter 1.8. A slice spans z 5.5..6.5, a stone 5.5..8.5.
constexpr gw::Vec3 kTouching{0, 0, 2};
// From here the head ends at 4.9 - 4 = 0.9, far short of the pieces, which begin at 5.5. From
// kTouching it spans 5.6 to 6.9 and so overlaps both kinds, while the rest of the cutter ends at
// 3.8 and stays out of contact.
constexpr gw::Vec3 kClear{0, 0, -4};

// Swaps which of the two components on the head is enabled, so that a stone level tests
// StoneCutting without CaveCutting reacting to the same contact.
const char* kStoneCutter = R"("override": {"Boom/CuttingHead": {"components": {
    "CaveCutting": {"enabled": false}, "StoneCutting": {"enabled": true}}}})";

// The box is 3 high around y 2.6, so it covers 1.1 to 4.1 and the head's whole height range. Its
// depth of 1 around z 6 gives the span 5.5 to 6.5.
std::string slice(const std::string& name, const std::string& tag) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 2.6, 6],
    "components": [{"type": "BoxCollider", "size": [4, 3, 1]}, {"type": "MeshRenderer"}]})";
}
// A scale of 3 turns the sphere into one of radius 1.5 around z 7, hence 5.5 to 8.5. The child
// starts inactive because its appearance is one of the signs that the stone was cut.
std::string stone(const std::string& name, const std::string& tag) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 2.6, 7],
    "scale": [3, 3, 3],
    "components": [{"type": "MeshRenderer", "mesh": "sphere"},
                   {"type": "MeshCollider", "mesh": "sphere"}],
    "children": [{"name": "CutForm", "active": false}]})";
}

enum class Cutter { Cave, Stone };

struct CutterCase {
  const char* name;
  Cutter cutter;
};
constexpr CutterCase kCutters[] = {{"CaveCutting", Cutter::Cave}, {"StoneCutting", Cutter::Stone}};

// Loads one cutter with one piece and reads the state of both through the same helpers, so that a
// test can loop over kCutters. loadCuttingLevel must come first: it stores the cutter kind and
// piece name that piece() and pieceCut() depend on.
class CuttingTest : public gw::test::MachineLevelTest {
 protected:
  // The cutter's level with one piece, named by the cutter's piece name unless told otherwise,
  // at /Piece... under that name.
  void loadCuttingLevel(Cutter cutter, const std::string& tag, const char* pieceName = nullptr) {
    cutter_ = cutter;
    const bool cave = cutter == Cutter::Cave;
    pieceName_ = pieceName ? pieceName : (cave ? "Line" : "Stone");
    const std::string piece = cave ? slice(pieceName_, tag) : stone(pieceName_, tag);
    gw::test::MachineLevelSetup setup{
        cave ? Modes::tunnelConstructionMode : Modes::snowMode,
        cave ? 2 : 3,
        cave ? machine("rock_cutter") : machine("rock_cutter", kStoneCutter),
        {piece}};
    // The tests count frames as physics steps, so their expected sequence numbers depend on this
    // frame length.
    setup.frameDt = 0.02;
    loadLevel(setup);
    acceptInstruction();
    // Past the intro, so that the only sequences that come and go are the cutters'.
    rt().runFor(4);
  }
  // The cutter stands still where it is put; contact starts or ends on the next step.
  void placeCutter(gw::Vec3 p) {
    // A kinematic body is not moved by gravity or by the contact itself, so the cutter stays
    // exactly where it is put.
    vehicleBody().setKinematic(true);
    vehicle().transform().setPosition(p);
    rt().frame();
  }

  gw::GameObject& piece() { return find("/" + pieceName_); }
  // The two cutters leave different traces. A slice is deactivated as a whole; a stone object
  // stays active but loses its renderer and collider and shows its first child instead.
  bool pieceCut() {
    if (cutter_ == Cutter::Cave) return !piece().activeSelf();
    return !piece().require<gw::MeshRenderer>().enabled() &&
           !piece().require<gw::MeshCollider>().enabled() && piece().child(0).activeSelf();
  }
  bool cuttingSound() { return vehicle().require<gw::AudioSource>().enabled(); }
  bool effectShown() { return shown("/Level/Vehicle/Boom/CuttingHead/Sparks"); }
  bool otherEffectShown() { return shown("/Level/Vehicle/Boom/CuttingHead/Dust"); }
  // Counts all running sequences of the scene, not just the cutters', so tests compare it with a
  // value taken before the contact.
  std::size_t sequences() { return scene().sequencer().running(); }

 private:
  Cutter cutter_ = Cutter::Cave;
  std::string pieceName_;
};

TEST_F(CuttingTest, APieceTouchedForOneStepIsCutOneAndAHalfSecondsLater) {
  for (const CutterCase& c : kCutters) {
    SCOPED_TRACE(c.name);
    loadCuttingLevel(c.cutter, "Untagged");
    find("/Level/Vehicle/Boom/CuttingHead/Dust").setActive(true);
    placeCutter(kTouching);
    const double t0 = now();
    EXPECT_TRUE(cuttingSound());
    EXPECT_TRUE(effectShown());

    // The contact ends at once: the sound stays on, both effects go.
    placeCutter(kClear);
    EXPECT_TRUE(cuttingSound());
    EXPECT_FALSE(effectShown());
    EXPECT_FALSE(otherEffectShown());
    EXPECT_FALSE(pieceCut());

    auto changes = changesOver({[&] { return pieceCut(); }, [&] { return cuttingSound(); }}, 3);
    EXPECT_TRUE(changedAt(changes[0], {t0 + 1.5})) << "cut";
    EXPECT_TRUE(changedAt(changes[1], {t0 + 1.5})) << "sound off";
    EXPECT_FALSE(levelWon()) << "only a piece tagged Complete ends the level";
    EXPECT_FALSE(finalTaskDone());
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(CuttingTest, EveryPhysicsStepOfContactStartsOneCuttingSequence) {
  for (const CutterCase& c : kCutters) {
    SCOPED_TRACE(c.name);
    loadCuttingLevel(c.cutter, "Untagged");
    const std::size_t before = sequences();
    placeCutter(kTouching);
    // Counting starts at 1 because placeCutter ran the first step: 1 + 9 frames give the 10
    // sequences expected.
    for (int step = 1; step < 10; ++step)
      rt().frame();
    EXPECT_EQ(sequences(), before + 10);

    placeCutter(kClear);
    // The sequences began at different steps, so the wait is counted from the end of contact to
    // let the youngest finish too.
    rt().runFor(2.1);
    EXPECT_EQ(sequences(), before) << "each ran to its end";
    EXPECT_TRUE(pieceCut());
    EXPECT_FALSE(cuttingSound());
  }
}

TEST_F(CuttingTest, TouchingAnObjectOfAnotherNameDoesNothing) {
  for (const CutterCase& c : kCutters) {
    SCOPED_TRACE(c.name);
    loadCuttingLevel(c.cutter, "Complete", "Rock");
    const std::size_t before = sequences();
    placeCutter(kTouching);
    for (int step = 1; step < 10; ++step)
      rt().frame();
    EXPECT_EQ(sequences(), before);
    EXPECT_FALSE(effectShown());
    EXPECT_FALSE(cuttingSound());

    placeCutter(kClear);
    rt().runFor(3);
    EXPECT_FALSE(cuttingSound());
    EXPECT_FALSE(pieceCut());
    EXPECT_FALSE(levelWon());
    EXPECT_FALSE(finalTaskDone());
  }
}

TEST_F(CuttingTest, CuttingTheCompleteSliceEndsTheLevelTwoSecondsAfterTheFirstContact) {
  loadCuttingLevel(Cutter::Cave, "Complete");
  placeCutter(kTouching);
  EXPECT_TRUE(finalTaskDone()) << "touching the last piece is the level's last task";
  const double t0 = now();
  placeCutter(kClear);

  auto changes = changesOver({[&] { return levelWon(); }, [&] { return shown("/RccCanvas"); },
                              [&] { return controller().engineRunning(); }},
                             3);
  EXPECT_TRUE(changedAt(changes[0], {t0 + 2})) << "level complete";
  EXPECT_TRUE(changedAt(changes[1], {t0 + 2})) << "driving controls hidden";
  EXPECT_TRUE(changedAt(changes[2], {t0 + 2})) << "engine killed";
  EXPECT_FALSE(cuttingSound());
  EXPECT_FALSE(shown("/SnowEndCamera"));
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(CuttingTest, CuttingTheCompleteStoneEndsTheLevelSevenSecondsAfterTheFirstContact) {
  loadCuttingLevel(Cutter::Stone, "Complete");
  placeCutter(kTouching);
  EXPECT_TRUE(finalTaskDone()) << "touching the last piece is the level's last task";
  const double t0 = now();
  placeCutter(kClear);

  auto& animator = vehicle().require<gw::Animator>();
  auto changes = changesOver(
      {[&] { return animator.getBool("down"); }, [&] { return controller().engineRunning(); },
       [&] { return vehicleBody().drag() == 10; }, [&] { return shown("/SnowEndCamera"); },
       [&] { return shown("/SnowVictoryEffect"); }, [&] { return shown("/RccCamera"); },
       [&] { return shown("/RccCanvas"); }, [&] { return levelWon(); }},
      8);
  ASSERT_FALSE(changes[0].empty());
  EXPECT_TRUE(seenAt(changes[0][0], t0 + 2)) << "the head goes down";
  EXPECT_TRUE(changedAt(changes[1], {t0 + 2})) << "engine killed";
  EXPECT_TRUE(changedAt(changes[2], {t0 + 2})) << "drag 10";
  EXPECT_TRUE(changedAt(changes[3], {t0 + 2})) << "end camera";
  EXPECT_TRUE(changedAt(changes[4], {t0 + 2})) << "victory effect";
  EXPECT_TRUE(changedAt(changes[5], {t0 + 2})) << "chase camera hidden";
  EXPECT_TRUE(changedAt(changes[6], {t0 + 2})) << "driving controls hidden";
  EXPECT_TRUE(changedAt(changes[7], {t0 + 7})) << "level complete";
  EXPECT_FALSE(cuttingSound());
  EXPECT_FALSE(shown("/RoadVictoryEffect"));
  EXPECT_EQ(sceneErrors(), 0u);
}

// The first contact keeps a sequence alive for each of its last hundred physics steps; their
// frames come from the pool the cutter filled when it started, not from the heap step by step.
TEST_F(CuttingTest, AFirstLongContactAllocatesInAFewFramesOnly) {
  if (gw::kAddressSanitizer)
    GTEST_SKIP() << "sanitizer builds hand every sequence frame back to the heap";
  for (const CutterCase& c : kCutters) {
    SCOPED_TRACE(c.name);
    loadCuttingLevel(c.cutter, "Untagged");
    vehicleBody().setKinematic(true);
    vehicle().transform().setPosition(kTouching);
    int allocatingFrames = 0;
    for (int frame = 0; frame < 150; ++frame) {
      if (gw::test::allocationsDuring([&] { rt().frame(); }) != 0) ++allocatingFrames;
    }
    ASSERT_TRUE(pieceCut());
    // One-offs: the first sound, the sequencer's tables growing, the cut piece leaving the physics.
    EXPECT_LE(allocatingFrames, 5);
  }
}

TEST_F(CuttingTest, ACutterThatIsNotOnThePlayerVehicleIsReportedOnceAsASceneError) {
  for (const CutterCase& c : kCutters) {
    SCOPED_TRACE(c.name);
    loadCuttingLevel(c.cutter, "Untagged");
    const std::size_t before = sceneErrors();
    gw::GameObject& cutter = vehicle();
    cutter.require<gw::Rigidbody>().setKinematic(true);

    // The player vehicle is another machine: the cutter sounds that one's engine.
    gw::GameObject& truck = scene().createObject("Truck");
    truck.transform().setPosition({0, 0, -50});
    truck.addComponent<gw::Rigidbody>().setUseGravity(false);
    auto& truckSound = truck.addComponent<gw::AudioSource>();
    GameMaster::instance->player = &truck;
    for (int contact = 0; contact < 2; ++contact) {
      cutter.transform().setPosition(kTouching);
      rt().frame();
      EXPECT_EQ(sceneErrors(), before + 1);
      EXPECT_TRUE(truckSound.enabled()) << "the rule itself is kept";
      cutter.transform().setPosition(kClear);
      rt().frame();
    }
  }
}

TEST_F(CuttingTest, DrivingTheCutterIntoTheWallCutsTheSlice) {
  loadCuttingLevel(Cutter::Cave, "Untagged");
  // The body stays dynamic in this test, so the contact comes from real driving and may last
  // several steps.
  vehicles().setDriveInput({1, 0, 0, false});
  auto cut = runUntil([&] { return pieceCut(); }, 20);
  // The input is cleared before the assertion, since a failing ASSERT leaves the test at once and
  // would skip it.
  vehicles().clearInput();
  ASSERT_TRUE(cut);
  // Gives sequences started by the last contact steps time to end; until then the sound may still
  // be on.
  rt().runFor(2);

  EXPECT_FALSE(cuttingSound());
  EXPECT_FALSE(effectShown());
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
