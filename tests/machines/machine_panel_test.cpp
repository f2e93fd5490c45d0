// The machine buttons and levers of the level interface, on the machine prefabs, and the prefabs
// themselves driven by the player.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "machines/machine_level.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/ui/scrollbar.h"

namespace {

using gw::test::machine;

using gw::test::localPitch;

// The helpers look the vehicle up through GameMaster on each call, so they follow the newly loaded
// vehicle when a test loads several levels in turn.
class MachinePanelTest : public gw::test::MachineLevelTest {
 protected:
  gw::Animator& animator() { return vehicle().require<gw::Animator>(); }
  gw::AudioSource& sound() { return vehicle().require<gw::AudioSource>(); }
  float drag() { return vehicleBody().drag(); }
  // The canvas is inactive in the scene file, so a test that leaves the instruction open can tell
  // whether a machine control showed it.
  bool drivingControls() { return shown("/RccCanvas"); }
};

TEST_F(MachinePanelTest, UpTipsTheBodyAndCompletesTheLevelTwelveAndAHalfSecondsAfterThePress) {
  loadLevel({Modes::roadConstructionMode, 3, machine("dump_truck")});
  acceptInstruction();
  gw::GameObject& body = find("/Level/Vehicle/Body");
  const double t0 = now();
  ui().Up();
  EXPECT_TRUE(finalTaskDone()) << "the press is the level's last task; the rest is its ending";

  // changesOver() gives one list of change times per condition. The 14 s window runs 1.5 s past
  // the expected win at 12.5 s, so an extra change after it would be caught.
  auto changes = changesOver(
      {[&] { return sound().enabled(); }, [&] { return vehicle().child(1).activeSelf(); },
       [&] { return localPitch(body) < -45; }, [&] { return levelWon(); }},
      14);
  // The four times are two spells of sound, on from 1 to 4 s and again from 11 to 12.5 s, one for
  // each motion of the body.
  EXPECT_TRUE(changedAt(changes[0], {t0 + 1, t0 + 4, t0 + 11, t0 + 12.5})) << "sound";
  EXPECT_TRUE(changedAt(changes[1], {t0 + 1, t0 + 11})) << "child 1";
  // This must stop the test when it fails, since the lines below index both entries.
  EXPECT_TRUE(changedAt(changes[3], {t0 + 12.5})) << "level complete";
  // The body is up between its two motions and down again at the end.
  ASSERT_EQ(changes[2].size(), 2u);
  // The body crosses -45 degrees somewhere during its motion, so the crossing is bounded by the
  // motion's start and end and not pinned to one time. The extra frame allows for the polling
  // step.
  EXPECT_GT(changes[2][0], t0 + 1);
  EXPECT_LE(changes[2][0], t0 + 4 + kFrame);
  EXPECT_GT(changes[2][1], t0 + 11);
  EXPECT_NEAR(localPitch(body), 0, 1e-3);
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(MachinePanelTest, PressingUpTwiceCompletesTheLevelOnce) {
  loadLevel({Modes::roadConstructionMode, 3, machine("dump_truck")});
  acceptInstruction();
  // The counters go on before the first press, so they count activations of the panels over the
  // whole run; a final activeSelf() check could not tell one showing from two.
  auto& completeShown = find("/CompletePanel").addComponent<gw::test::ActivationCounter>();
  auto& victoryShown = find("/VictoryPanel").addComponent<gw::test::ActivationCounter>();
  const double t0 = now();
  ui().Up();
  rt().runFor(0.5);
  // The second press falls before the first one's sound and motion begin at 1 s. A sequence
  // restarted by it would win at 13 s, so the win at 12.5 s shows that the first press still sets
  // the time.
  ui().Up();

  EXPECT_TRUE(seenAt(runUntil([&] { return levelWon(); }), t0 + 12.5));
  // Long enough for a second sequence, due to end 0.5 s after the first, to show its panels again
  // if it had been started.
  rt().runFor(6);
  EXPECT_EQ(victoryShown.shown, 1);
  EXPECT_EQ(completeShown.shown, 1);
  EXPECT_FALSE(sound().enabled());
}

struct DownCase {
  const char* name;
  Modes mode;
  int32_t level;
  const char* vehicle;
  bool drill;  // trigger "down" now, "rotate" 2 s later
  bool sound;  // the tool's sound for 3 s
};

TEST_F(MachinePanelTest, DownDrillsInRoadLevelTwoAndInSnowLevelsAndLowersTheToolElsewhere) {
  // The choice depends on mode and level together: level 6 drills in snow but lowers the tool on
  // the road, and level 3 drills in snow but lowers it in the tunnel. Tunnel level 1 lowers the
  // tool without the sound.
  const DownCase cases[] = {
      {"road level 2", Modes::roadConstructionMode, 2, "rock_cutter", true, false},
      {"snow level 3", Modes::snowMode, 3, "rock_cutter", true, false},
      {"snow level 6", Modes::snowMode, 6, "rock_cutter", true, false},
      {"tunnel level 3", Modes::tunnelConstructionMode, 3, "snow_plough", false, true},
      {"road level 6", Modes::roadConstructionMode, 6, "snow_plough", false, true},
      {"tunnel level 1", Modes::tunnelConstructionMode, 1, "snow_plough", false, false},
  };
  for (const DownCase& c : cases) {
    SCOPED_TRACE(c.name);
    loadLevel({c.mode, c.level, machine(c.vehicle)});
    // The instruction is deliberately left open. Accepting it would already show the driving
    // controls, and the check after Down() would prove nothing.
    ASSERT_FALSE(drivingControls());
    const double t0 = now();
    ui().Down();

    EXPECT_TRUE(drivingControls());
    if (c.drill) {
      EXPECT_FLOAT_EQ(drag(), 0.1f);
      EXPECT_TRUE(animator().getBool("down"));
      EXPECT_FALSE(animator().getBool("rotate"));
      // "rotate" was checked to be false just before, so this measures the moment it turns true.
      EXPECT_TRUE(seenAt(runUntil([&] { return animator().getBool("rotate"); }), t0 + 2));
      rt().runFor(0.5);
      EXPECT_NEAR(localPitch(find("/Level/Vehicle/Boom")), 20, 0.01);
    } else {
      EXPECT_FLOAT_EQ(drag(), 0.5f);
      EXPECT_TRUE(animator().getBool("down"));
      EXPECT_EQ(sound().enabled(), c.sound);
      // Watching starts after Down() has already switched the sound on, so the only change
      // expected is the switch-off at 3 s. A silent case must produce no change at all.
      auto changes = changesOver({[&] { return sound().enabled(); }}, 4);
      if (c.sound) {
        EXPECT_TRUE(changedAt(changes[0], {t0 + 3}));
      } else {
        EXPECT_TRUE(changes[0].empty());
      }
      EXPECT_NEAR(localPitch(find("/Level/Vehicle/BladeArm")), 12, 0.01);
    }
    EXPECT_FALSE(sound().enabled());
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

// The shipped plough declares the triggers beside the bools its snow finish sets.
TEST_F(MachinePanelTest, DownLowersAndAnglesTheShippedSnowPloughInASnowLevel) {
  loadLevel({Modes::snowMode, 3, machine("snow_plough")});
  const double t0 = now();
  ui().Down();
  // The trigger and the bool share a name but are separate parameters. The bool staying false
  // means the blade's later pitch of 12 degrees came from the trigger.
  EXPECT_FALSE(animator().getBool("down")) << "the bool \"down\" is not touched";
  EXPECT_TRUE(seenAt(runUntil([&] { return animator().getBool("rotate"); }), t0 + 2));
  // Leaves the rest of the motion time to finish after "rotate" turns true, so the angles below
  // are resting values.
  rt().runFor(1.1);
  EXPECT_NEAR(localPitch(find("/Level/Vehicle/BladeArm")), 12, 0.01) << "the trigger lowered it";
  EXPECT_NEAR(find("/Level/Vehicle/BladeArm/Blade").transform().localEulerAngles().y, 20, 0.01);
  EXPECT_EQ(sceneErrors(), 0u);
}

struct LeverCase {
  // The scene starts the lever at 0.25, so 0, 0.5 and 1 are all real moves away from its starting
  // position.
  float value;
  bool down, up;  // the vehicle's animator bools afterwards (the prefab starts them false, true)
  float drag;
  bool controls;
  bool sound;
  bool marksSwapped;  // the lever's child 1 hidden and child 2 shown
  bool leverHidden;   // 1 s after the move
  float bladePitch;   // once the blade has moved
};

TEST_F(MachinePanelTest, TheBucketLeverActsOnlyAtItsEnds) {
  const LeverCase cases[] = {
      {0.5f, false, true, 0.1f, false, false, false, false, -12},
      {0.0f, true, true, 0.5f, true, true, true, false, 12},
      {1.0f, false, true, 0.5f, true, true, false, true, -12},
  };
  for (const LeverCase& c : cases) {
    SCOPED_TRACE(c.value);
    loadLevel({Modes::snowMode, 3, machine("snow_plough")});
    auto& lever = component<gw::Scrollbar>("/BucketLever");
    const double t0 = now();
    lever.setValue(c.value);

    EXPECT_EQ(animator().getBool("down"), c.down);
    EXPECT_EQ(animator().getBool("up"), c.up);
    EXPECT_FLOAT_EQ(drag(), c.drag);
    EXPECT_EQ(drivingControls(), c.controls);
    EXPECT_EQ(sound().enabled(), c.sound);
    EXPECT_EQ(shown("/BucketLever/UpMark"), !c.marksSwapped);
    EXPECT_EQ(shown("/BucketLever/DownMark"), c.marksSwapped);
    // Four seconds cover both the hiding of the lever at 1 s and the end of the sound at 3 s,
    // which is checked after the loop of frames.
    auto changes = changesOver({[&] { return shown("/BucketLever"); }}, 4);
    if (c.leverHidden) {
      EXPECT_TRUE(changedAt(changes[0], {t0 + 1}));
    } else {
      EXPECT_TRUE(changes[0].empty());
    }
    EXPECT_FALSE(sound().enabled()) << "3 s after the move";
    EXPECT_NEAR(localPitch(find("/Level/Vehicle/BladeArm")), c.bladePitch, 0.01);
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

enum class BladeControl { LeverTo0, LeverTo1, UpBucket };

struct BladeMove {
  BladeControl control;
  float pitchAfter;  // 12 lowered, -12 raised
};

// From the prefab's own animator values, as a level starts: every raise after a lowering lifts
// the blade again, however often the player goes round.
TEST_F(MachinePanelTest, TheBladeRisesAgainAfterEveryLowering) {
  // The moves in a case run on one loaded vehicle, so the animator values left by one move are the
  // starting point of the next. "Raised at rest" makes sure that raising a blade that is already
  // up does not move it.
  const std::pair<const char*, std::vector<BladeMove>> cases[] = {
      {"lever down, lever up", {{BladeControl::LeverTo0, 12}, {BladeControl::LeverTo1, -12}}},
      {"lever down, up button", {{BladeControl::LeverTo0, 12}, {BladeControl::UpBucket, -12}}},
      {"two rounds",
       {{BladeControl::LeverTo0, 12},
        {BladeControl::LeverTo1, -12},
        {BladeControl::LeverTo0, 12},
        {BladeControl::UpBucket, -12}}},
      {"raised at rest", {{BladeControl::UpBucket, -12}, {BladeControl::LeverTo1, -12}}},
  };
  for (const auto& [name, moves] : cases) {
    SCOPED_TRACE(name);
    loadLevel({Modes::snowMode, 3, machine("snow_plough")});
    // Fetched once per loaded level and kept. Moving the lever to 1 hides it a second later, and
    // in "two rounds" the next move to 0 is made on the hidden lever and must still lower the
    // blade.
    auto& lever = component<gw::Scrollbar>("/BucketLever");
    int n = 0;
    for (const BladeMove& m : moves) {
      switch (m.control) {
        case BladeControl::LeverTo0:
          lever.setValue(0);
          break;
        case BladeControl::LeverTo1:
          lever.setValue(1);
          break;
        case BladeControl::UpBucket:
          ui().UpBucket();
          break;
      }
      // The pitch is read at rest, so the wait has to outlast the blade's motion.
      rt().runFor(2);
      EXPECT_NEAR(localPitch(find("/Level/Vehicle/BladeArm")), m.pitchAfter, 0.01)
          << "after move " << n;
      ++n;
    }
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(MachinePanelTest, UpBucketRaisesTheBucketAndGivesControlBack) {
  loadLevel({Modes::snowMode, 3, machine("snow_plough")});
  component<gw::Scrollbar>("/BucketLever").setValue(0);
  // Waits past the 3 s sound of the lowering, so that the sound heard later belongs to UpBucket()
  // and its switch-off is timed from there.
  rt().runFor(3.5);
  ASSERT_NEAR(localPitch(find("/Level/Vehicle/BladeArm")), 12, 0.01);
  ASSERT_FALSE(sound().enabled());
  // Lowering the bucket has already set the drag to 0.5 and shown the controls. Both are put back
  // here, or the checks after UpBucket() would pass even if it changed neither.
  vehicleBody().setDrag(0.1f);
  ui().rccCanvas->setActive(false);
  const double t0 = now();
  ui().UpBucket();

  EXPECT_TRUE(animator().getBool("up"));
  EXPECT_FALSE(animator().getBool("down"));
  EXPECT_FLOAT_EQ(drag(), 0.5f);
  EXPECT_TRUE(drivingControls());
  EXPECT_TRUE(sound().enabled());
  EXPECT_TRUE(seenAt(runUntil([&] { return !sound().enabled(); }), t0 + 3));
  EXPECT_NEAR(localPitch(find("/Level/Vehicle/BladeArm")), -12, 0.01);
}

// The wheel loader of the concrete levelling level: Down puts its bucket on the ground, and the
// raise button and the lever's top end both lift it again, however often the player goes round.
TEST_F(MachinePanelTest, TheWheelLoadersBucketGoesDownWithDownAndUpWithEitherRaiseControl) {
  enum class Raise { Button, Lever };
  const std::pair<const char*, std::vector<Raise>> cases[] = {
      {"raise button", {Raise::Button}},
      {"lever", {Raise::Lever}},
      {"two rounds", {Raise::Button, Raise::Lever}},
  };
  constexpr float kLowered = 28, kRaised = -15;
  for (const auto& [name, raises] : cases) {
    SCOPED_TRACE(name);
    loadLevel({Modes::roadConstructionMode, 6, machine("wheel_loader")});
    gw::GameObject& arm = find("/Level/Vehicle/LiftArm");
    // The arm must start raised: otherwise a Down that did nothing could pass for a lowering.
    EXPECT_NEAR(localPitch(arm), kRaised, 0.01) << "raised at rest";
    for (Raise r : raises) {
      ui().Down();
      EXPECT_TRUE(sound().enabled());
      rt().runFor(2);
      EXPECT_NEAR(localPitch(arm), kLowered, 0.01);
      if (r == Raise::Button) {
        ui().UpBucket();
      } else {
        component<gw::Scrollbar>("/BucketLever").setValue(1);
      }
      rt().runFor(2);
      EXPECT_NEAR(localPitch(arm), kRaised, 0.01);
      // With the 2 s above, this makes 3.5 s since the raise, longer than its 3 s sound. In "two
      // rounds" the sound checked after the next Down is therefore started by that Down.
      rt().runFor(1.5);
    }
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

// From the prefab's own values; the last case lowers the chute and raises it again.
TEST_F(MachinePanelTest, TheMixerLeverMovesTheChuteOnlyAtItsEnds) {
  struct Case {
    // Applied in order with 2 s between them; the bools and the pitch are checked only after the
    // last one.
    std::vector<float> values;
    bool down, up;
    float chutePitch;
  };
  // The ends work the other way round from the bucket lever: 1 lowers the chute to 35 degrees and
  // 0 raises it to 0. Since the chute starts raised, {0.0f} alone shows no motion, and the last
  // case is the one that proves the raise.
  const Case cases[] = {{{0.5f}, false, true, 0},
                        {{1.0f}, true, false, 35},
                        {{0.0f}, false, true, 0},
                        {{1.0f, 0.0f}, false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    loadLevel({Modes::roadConstructionMode, 1, machine("concrete_mixer")});
    // The chute has an Animator of its own, separate from the vehicle's, so the animator() helper
    // would read the wrong one here.
    auto& chute = component<gw::Animator>("/Level/Vehicle/Chute");
    for (float v : c.values) {
      component<gw::Scrollbar>("/MixerLever").setValue(v);
      rt().runFor(2);
    }

    EXPECT_EQ(chute.getBool("down"), c.down);
    EXPECT_EQ(chute.getBool("up"), c.up);
    EXPECT_NEAR(localPitch(find("/Level/Vehicle/Chute")), c.chutePitch, 0.01);
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(MachinePanelTest, TheMixerLeverBetweenItsEndsLeavesAVehicleWithoutAChuteAlone) {
  loadLevel({Modes::roadConstructionMode, 1, machine("dump_truck")});
  auto& lever = component<gw::Scrollbar>("/MixerLever");
  // Between the ends the handler must not look for the chute at all, or this vehicle would log a
  // scene error for a move that does nothing.
  lever.setValue(0.5f);
  EXPECT_EQ(sceneErrors(), 0u);

  // At an end the missing chute is a scene error; the game goes on.
  lever.setValue(1);
  EXPECT_EQ(sceneErrors(), 1u);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "Animator"));
  rt().runFor(1);
  EXPECT_TRUE(lever.gameObject().activeSelf());
}

TEST_F(MachinePanelTest, OpenPipeOpensThePipeAndDrivesOn) {
  for (const char* name : {"pipe_truck", "trailer"}) {
    SCOPED_TRACE(name);
    loadLevel({Modes::roadConstructionMode, 1, machine(name)});
    // Stopped explicitly, so a running engine afterwards can only be the result of OpenPipe().
    controller().killEngine();
    gw::GameObject& pipe = vehicle().child(0);
    // Copied before the call, because the pipe's transform is read again after the motion for
    // comparison. The pipe is the first child in both prefabs.
    const gw::Vec3 before = pipe.transform().localPosition();
    ui().OpenPipe();

    EXPECT_FLOAT_EQ(drag(), 1);
    EXPECT_TRUE(controller().engineRunning());
    EXPECT_FALSE(shown("/MachineButtons"));
    rt().runFor(2.5);
    const gw::Vec3 after = pipe.transform().localPosition();
    // The absolute value accepts a roll to either side, since the two vehicles need not unload in
    // the same direction.
    EXPECT_GT(std::abs(after.x - before.x), 2) << "the pipe rolled off its bed";
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

// Records the tags of the colliders that enter its trigger zone.
class TagRecorder : public gw::Component {
 public:
  // Tags are kept in order of entry, repeats included. A vehicle and its tool can both appear,
  // because the tag is read from the object that holds the entering collider.
  std::vector<std::string> tags;
  void onTriggerEnter(gw::Collider& other) override { tags.push_back(other.gameObject().tag()); }
  bool saw(const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  }
};

TEST_F(MachinePanelTest, EveryMachineDrivesAndItsToolCarriesItsTag) {
  struct Case {
    const char* vehicle;
    const char* toolTag;  // "" when the machine has no tagged tool
  };
  const Case cases[] = {{"dump_truck", ""},         {"concrete_mixer", ""},
                        {"road_roller", "Roller"},  {"snow_plough", "Bucket"},
                        {"wheel_loader", "Bucket"}, {"rock_cutter", ""},
                        {"pipe_truck", ""},         {"trailer", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vehicle);
    loadLevel({Modes::roadConstructionMode, 1, machine(c.vehicle)});
    acceptInstruction();
    // Drive input goes to the Vehicles service and not to a particular controller, so this vehicle
    // has to be the active one before the input below can move it.
    ASSERT_EQ(vehicles().active(), &controller());
    gw::GameObject& zone = scene().createObject("Zone");
    zone.transform().setPosition({0, 1, 20});
    auto& box = zone.addComponent<gw::BoxCollider>();
    // As a trigger the box reports what enters it without blocking it, so the machine can roll on
    // and bring its tool through as well.
    box.setTrigger(true);
    box.setSize({10, 4, 2});
    auto& recorder = zone.addComponent<TagRecorder>();

    vehicles().setDriveInput({1, 0, 0, false});
    // The run gives up after 20 s, leaving the result empty, so a machine that cannot drive fails
    // at the assertion instead of hanging.
    auto reached = runUntil([&] { return recorder.saw("Player"); }, 20);
    vehicles().clearInput();
    ASSERT_TRUE(reached);
    EXPECT_EQ(vehicle().tag(), "Player");
    if (*c.toolTag) {
      // The body may enter the zone before the tool does. The machine coasts for one more second,
      // with its input cleared, to carry the tool in too.
      rt().runFor(1);
      EXPECT_TRUE(recorder.saw(c.toolTag));
    }
    EXPECT_GT(controller().currentSpeed(), 1);
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

}  // namespace
