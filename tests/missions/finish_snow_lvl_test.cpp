// FinishSnowLvl on the shipped snow plough: the plough's bucket reaching the finish raises it under
// the snow record's end camera and celebration, completes the level 3 s later and hides the end
// camera 3 s after that.
#include "missions/finish_snow_lvl.h"
#include "machines/machine_level.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"

namespace {

using gw::test::machine;
using gw::test::MachineLevelTest;

class FinishSnowLvlTest : public MachineLevelTest {
 protected:
  void loadSnowLevel() {
    loadLevel(gw::test::MachineLevelSetup{
        Modes::snowMode,
        6,
        machine("snow_plough"),
        {R"({"prefab": "zones/mission_zone", "name": "Finish", "position": [0, 0, 200],
             "components": [{"type": "FinishSnowLvl"}]})"}});
    // Accepting the instruction brings up the driving controls and starts the engine, which the
    // tests below expect to find before the finish is reached.
    acceptInstruction();
  }
  gw::GameObject& finish() { return find("/Finish"); }
  gw::Animator& animator() { return vehicle().require<gw::Animator>(); }
};

TEST_F(FinishSnowLvlTest, TheBucketAtTheFinishEndsTheLevelThreeSecondsLater) {
  loadSnowLevel();
  // Both bools start opposite to what the finish should leave, so the later checks pass only if it
  // flips the two of them.
  animator().setBool("down", true);
  animator().setBool("up", false);
  const double t0 = now();
  enter(finish(), "Bucket");

  EXPECT_FALSE(finish().require<gw::BoxCollider>().enabled());
  EXPECT_TRUE(finish().child(0).activeSelf()) << "the marker stays";
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 10);
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_TRUE(animator().getBool("up"));
  EXPECT_FALSE(animator().getBool("down"));
  EXPECT_TRUE(shown("/SnowVictoryEffect"));
  EXPECT_TRUE(controller().engineRunning()) << "until the level completes";

  // The end camera has a single change, at 6 s, so it must already be showing when the watch
  // begins and that change hides it. The 8 s window leaves room to catch a later, unwanted change.
  auto changes = changesOver({[&] { return levelWon(); }, [&] { return shown("/SnowEndCamera"); },
                              [&] { return controller().engineRunning(); }},
                             8);
  EXPECT_TRUE(changedAt(changes[0], {t0 + 3})) << "level complete";
  EXPECT_TRUE(changedAt(changes[1], {t0 + 6})) << "end camera hidden";
  EXPECT_TRUE(changedAt(changes[2], {t0 + 3})) << "engine killed by the completion";
  // The level runs in snow mode, so the road celebration has to stay hidden.
  EXPECT_FALSE(shown("/RoadVictoryEffect"));
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(FinishSnowLvlTest, TheVehicleBodyAtTheFinishDoesNothing) {
  loadSnowLevel();
  for (const char* tag : {"Player", "Claw"})
    enter(finish(), tag);
  // Longer than the 3 s a real finish takes to complete the level, so a delayed win would show up
  // too.
  rt().runFor(5);
  EXPECT_TRUE(finish().require<gw::BoxCollider>().enabled());
  EXPECT_FALSE(shown("/SnowEndCamera"));
  EXPECT_TRUE(shown("/RccCanvas"));
  EXPECT_FALSE(levelWon());
}

// No game code starts it; the scene may, by name.
TEST_F(FinishSnowLvlTest, ItsSoundSequenceSoundsTheMachineForThreeSeconds) {
  loadSnowLevel();
  auto& sound = vehicle().require<gw::AudioSource>();
  // Switched off first, so that finding it enabled right after the start proves the sequence did
  // it, without waiting for a frame.
  sound.setEnabled(false);
  const double t0 = now();
  component<FinishSnowLvl>("/Finish").startSequence("Sound");
  EXPECT_TRUE(sound.enabled());
  EXPECT_TRUE(seenAt(runUntil([&] { return !sound.enabled(); }), t0 + 3));
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
