// StonePick on the shipped excavator: the pick zone and the drop zone entered by the claw at
// chosen moments. The zones show themselves with their mesh renderers and child 0 is the marker;
// the pick zone starts shown, the drop zone hidden.
#include "missions/stone_pick.h"
#include "machines/excivtor_controllar.h"
#include "machines/machine_level.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/renderer.h"

namespace {

using gw::test::machine;
using gw::test::MachineLevelTest;

// One flag sets three things that must agree: the renderer, the marker and the script's own pick
// field. The reference paths are the same for both zones, so picking and dropping act on the same
// excavator, stones and cubes.
std::string stoneZone(const char* name, bool pick, float x) {
  const std::string on = pick ? "true" : "false";
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 30], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
      {"type": "MeshRenderer", "mesh": "box", "enabled": )" +
         on + R"(},
      {"type": "StonePick", "pick": )" +
         on +
         R"(, "excevator": "/Excavator", "stones": "/StonesInClaw",
       "stonesInDumpster": "/StonesInDumpster", "stonesInDumpster1": "/StonesInDumpster1",
       "particals": "/Particals", "pickCube": "/PickZone", "dropCube": "/DropZone"}],
    "children": [{"name": "Marker", "active": )" +
         on + "}]}";
}

class StonePickTest : public MachineLevelTest {
 protected:
  // The dump truck is the level's machine, and the excavator is added with its VehicleController
  // off. The zones lie at x 100 and -100, far from the excavator at x 20, so the tests choose the
  // moment of each entry through enter().
  void loadWork(Modes mode, int32_t level = 1) {
    loadLevel(gw::test::MachineLevelSetup{
        mode,
        level,
        machine("dump_truck"),
        {R"({"prefab": "machines/excavator", "name": "Excavator", "position": [20, 0, 0],
             "override": {".": {"components": {"VehicleController": {"enabled": false}}}}})",
         stoneZone("PickZone", true, 100), stoneZone("DropZone", false, -100),
         R"({"name": "StonesInClaw", "active": false})",
         R"({"name": "StonesInDumpster", "active": false})",
         R"({"name": "StonesInDumpster1", "active": false})",
         R"({"name": "Particals", "active": false})"}});
    acceptInstruction();
    // Shown by hand, so that finding the canvas hidden later means the end of the work hid it.
    ui().excevatorCanvas->setActive(true);
  }
  gw::GameObject& excavator() { return find("/Excavator"); }
  gw::Animator& claw() { return excavator().require<gw::Animator>(); }
  // A zone is shown when its renderer and its marker are; the two always change together.
  ::testing::AssertionResult zoneShown(const std::string& zone, bool on) {
    // Both parts are compared with the wanted state, so a half-changed zone, such as renderer on
    // and marker off, fails whether true or false is asked for.
    const bool seen = component<gw::MeshRenderer>("/" + zone).enabled();
    const bool marked = find("/" + zone).child(0).activeSelf();
    if (seen == on && marked == on) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << zone << ": renderer " << seen << ", marker " << marked;
  }
  void pick() {
    enter(find("/PickZone"), "Claw");
    // Just past the 1 s the claw takes to fill, so the stones are in the claw and the zones are
    // swapped when this returns.
    rt().runFor(1.1);
  }
  // The claw drops and the drop's sequence runs out its 4.5 s.
  void drop() {
    enter(find("/DropZone"), "Claw");
    rt().runFor(4.6);
  }
  int32_t count() { return GameMaster::instance->count; }
};

TEST_F(StonePickTest, APickFillsTheClawAndShowsTheDropZoneOneSecondLater) {
  loadWork(Modes::tunnelConstructionMode);
  const double t0 = now();
  enter(find("/PickZone"), "Claw");

  // Read straight after the entry: the animator flags change at once, while the stones and the
  // zones wait a second.
  EXPECT_TRUE(claw().getBool("pick"));
  EXPECT_FALSE(claw().getBool("drop"));
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/StonesInClaw"); }), t0 + 1));
  EXPECT_TRUE(zoneShown("PickZone", false));
  EXPECT_TRUE(zoneShown("DropZone", true));
  EXPECT_TRUE(component<gw::BoxCollider>("/PickZone").enabled()) << "the zone stays armed";
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(StonePickTest, TheFirstDropLoadsTheDumpsterAndCountsOneLoad) {
  const Modes modes[] = {Modes::tunnelConstructionMode, Modes::snowMode};
  for (Modes mode : modes) {
    SCOPED_TRACE(modeName(mode));
    loadWork(mode);
    pick();
    // The drop's clock starts here: dust at once, stones moved from claw to dumpster and zones
    // swapped back at 2.5 s, the load counted at 4.5 s.
    const double t0 = now();
    enter(find("/DropZone"), "Claw");

    EXPECT_FALSE(claw().getBool("pick"));
    EXPECT_TRUE(claw().getBool("drop"));
    EXPECT_TRUE(shown("/Particals"));
    EXPECT_TRUE(seenAt(runUntil([&] { return shown("/StonesInDumpster"); }), t0 + 2.5));
    EXPECT_FALSE(shown("/StonesInClaw"));
    EXPECT_FALSE(shown("/StonesInDumpster1"));
    EXPECT_TRUE(zoneShown("PickZone", true));
    EXPECT_TRUE(zoneShown("DropZone", false));
    // Snow levels put the drop's dust away with the stones, the others 2 s later.
    EXPECT_EQ(shown("/Particals"), mode != Modes::snowMode);
    EXPECT_TRUE(seenAt(runUntil([&] { return count() == 1; }), t0 + 4.5));
    EXPECT_FALSE(shown("/Particals"));
    // With one load counted, ten more seconds show that the ending waits for the second drop: the
    // excavator's script and canvas stay on.
    rt().runFor(10);
    EXPECT_FALSE(levelWon());
    EXPECT_TRUE(component<ExcivtorControllar>("/Excavator").enabled());
    EXPECT_TRUE(shown("/ExcevatorCanvas"));
  }
}

// The second drop ends the work whether or not a pick came between: drops are counted.
TEST_F(StonePickTest, TheSecondDropEndsTheWorkAndTheLevelFourAndAHalfSecondsAfterIt) {
  const Modes modes[] = {Modes::tunnelConstructionMode, Modes::roadConstructionMode};
  for (Modes mode : modes) {
    for (bool pickBetween : {true, false}) {
      SCOPED_TRACE(std::string(modeName(mode)) + (pickBetween ? ", pick between" : ", no pick"));
      loadWork(mode);
      pick();
      drop();
      // Without this pick the drop zone is still hidden and the stones in the claw are not shown,
      // yet the next entry counts as the second drop and must give the same ending.
      if (pickBetween) pick();
      const double t0 = now();
      enter(find("/DropZone"), "Claw");

      EXPECT_TRUE(seenAt(runUntil([&] { return levelWon(); }), t0 + 4.5));
      EXPECT_FALSE(component<ExcivtorControllar>("/Excavator").enabled());
      EXPECT_FALSE(component<gw::AudioSource>("/Excavator").enabled());
      EXPECT_TRUE(zoneShown("PickZone", false));
      EXPECT_TRUE(zoneShown("DropZone", false));
      EXPECT_FALSE(shown("/ExcevatorCanvas"));
      EXPECT_FALSE(shown("/Particals"));
      EXPECT_TRUE(shown("/StonesInDumpster"));
      // In these modes the second load leaves the first pile on show and brings no end camera. The
      // snow test below expects the second pile and its camera instead.
      EXPECT_FALSE(shown("/StonesInDumpster1"));
      EXPECT_FALSE(shown("/SnowEndCamera"));
      EXPECT_FALSE(shown("/RoadEndCamera"));
      EXPECT_EQ(sceneErrors(), 0u);
    }
  }
}

TEST_F(StonePickTest, InASnowLevelTheSecondLoadShowsAndTheEndCameraAndCelebrationCome) {
  loadWork(Modes::snowMode);
  pick();
  drop();
  pick();
  const double t0 = now();
  enter(find("/DropZone"), "Claw");

  // Each condition gets its own list of change times, in the order given here. The 8 s window
  // outlasts the last expected change at 7.5 s, and a single listed time means the state changed
  // once and stayed so.
  auto changes = changesOver(
      {[&] { return shown("/StonesInDumpster1"); }, [&] { return shown("/SnowEndCamera"); },
       [&] { return shown("/SnowVictoryEffect"); }, [&] { return levelWon(); },
       [&] { return shown("/ExcevatorCanvas"); }},
      8);
  EXPECT_TRUE(changedAt(changes[0], {t0 + 2.5})) << "second load";
  EXPECT_TRUE(changedAt(changes[1], {t0 + 4.5})) << "end camera";
  EXPECT_TRUE(changedAt(changes[2], {t0 + 6.5})) << "celebration";
  EXPECT_TRUE(changedAt(changes[3], {t0 + 7.5})) << "level complete";
  // The canvas is on when the window opens, so its one change is the hiding, due at the same
  // moment as the end camera.
  EXPECT_TRUE(changedAt(changes[4], {t0 + 4.5})) << "excavator controls hidden";
  EXPECT_FALSE(shown("/RoadVictoryEffect"));
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(StonePickTest, OtherCollidersThanTheClawChangeNothing) {
  loadWork(Modes::tunnelConstructionMode);
  for (const char* tag : {"Player", "Bucket", "Stone"}) {
    SCOPED_TRACE(tag);
    enter(find("/PickZone"), tag);
    enter(find("/DropZone"), tag);
    // Five seconds outlast the drop's 4.5 s sequence, so a delayed effect would show too. One
    // level serves the three tags, since none of them may change it.
    rt().runFor(5);
    EXPECT_FALSE(claw().getBool("pick"));
    EXPECT_FALSE(claw().getBool("drop"));
    EXPECT_FALSE(shown("/StonesInClaw"));
    EXPECT_FALSE(shown("/Particals"));
    EXPECT_TRUE(zoneShown("PickZone", true));
    EXPECT_TRUE(zoneShown("DropZone", false));
    EXPECT_EQ(count(), 0);
  }
}

}  // namespace
