// The excavator's concrete work, step by step on the shipped prefabs: the two ChangePosition zones
// and the two ConcretePick places, entered by colliders of the right tag at chosen moments.
#include "machines/excivtor_controllar.h"
#include "missions/change_position.h"
#include "missions/concrete_pick.h"
#include "missions/excavator_concrete_scene.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/renderer.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"

namespace {

using gw::test::excavatorConcreteLevel;
using gw::test::MachineLevelTest;

using gw::distance;

class ExcavatorConcreteTest : public MachineLevelTest {
 protected:
  // The instruction is accepted here, so each test begins with the level already in play.
  void loadWork(Modes mode, int32_t level = 1) {
    loadLevel(excavatorConcreteLevel(mode, level));
    acceptInstruction();
  }
  gw::GameObject& excavator() { return find("/Excavator"); }
  gw::Animator& excavatorAnimator() { return excavator().require<gw::Animator>(); }
  // Each place's cube has its own ConcretePick with its own state, so a pick does not count as a
  // drop.
  ConcretePick& pickZone() { return component<ConcretePick>("/ConcreteTriggers/PickPlace/Cube"); }
  ConcretePick& dropZone() { return component<ConcretePick>("/ConcreteTriggers/DropPlace/Cube"); }
  // A place is armed when its cube is seen and touchable and its marker shows; the three always
  // change together.
  ::testing::AssertionResult placeArmed(const std::string& place, bool armed) {
    gw::GameObject& cube = find("/ConcreteTriggers/" + place + "/Cube");
    const bool seen = cube.require<gw::MeshRenderer>().enabled();
    const bool touchable = cube.require<gw::BoxCollider>().enabled();
    const bool marked = shown("/ConcreteTriggers/" + place + "/Marker");
    if (seen == armed && touchable == armed && marked == armed) {
      return ::testing::AssertionSuccess();
    }
    // Reports all three states, so a failure shows which part fell out of step with the others.
    return ::testing::AssertionFailure()
           << place << ": renderer " << seen << ", collider " << touchable << ", marker " << marked;
  }
  float heapHeight() { return find("/Heap").transform().position().y; }

  // Both ChangePosition zones have fired: the excavator stands at its digging place.
  void reachDiggingPlace() {
    // Needs a freshly loaded level. The second zone is inactive until the first one's cut is over;
    // 1.1 seconds covers both the road cut of 1.0 and the snow cut of 0.3.
    enter(find("/FirstZone"), "Player");
    rt().runFor(1.1);
    enter(find("/SecondZone"), "Player");
    ASSERT_TRUE(shown("/ConcreteTriggers"));
  }
  // The claw enters a place and the sequence runs out its waits.
  void pickAndDrop() {
    // The drop cube is armed 2 seconds after the pick, hence the 2.1. This returns as soon as the
    // claw has entered the drop place, so the drop's own steps at 2 and 3 seconds are still to
    // come and the caller has to run them.
    enter(find("/ConcreteTriggers/PickPlace/Cube"), "Claw");
    rt().runFor(2.1);
    enter(find("/ConcreteTriggers/DropPlace/Cube"), "Claw");
  }
};

TEST_F(ExcavatorConcreteTest, FirstZoneFreezesTheTruckAndMakesTheExcavatorDrivable) {
  struct Case {
    Modes mode;
    double cut;  // the black-screen cut before the switch
  };
  // The same switch is expected in both modes, only sooner in snow: at 0.3 instead of 1.0 seconds.
  const Case cases[] = {{Modes::roadConstructionMode, 1.0}, {Modes::snowMode, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(modeName(c.mode));
    loadWork(c.mode);
    const bool snow = c.mode == Modes::snowMode;
    gw::GameObject& truck = vehicle();
    // Shown beforehand so that its hiding in snow mode can be seen. In snow the truck's first
    // child goes off and the excavator's comes on; on the road the truck's stays on and the
    // excavator's stays off.
    truck.child(0).setActive(true);
    gw::GameObject& zone = find("/FirstZone");
    auto& excavatorDriving = excavator().require<gw::VehicleController>();
    const double t0 = now();
    enter(zone, "Player");

    EXPECT_FALSE(zone.require<gw::BoxCollider>().enabled());
    EXPECT_FALSE(zone.child(0).activeSelf());
    // Before the cut the truck is only braked behind the black screen; its controller stays
    // enabled until the switch.
    EXPECT_FLOAT_EQ(vehicleBody().drag(), 15);
    EXPECT_TRUE(shown("/BlackScreen"));
    EXPECT_TRUE(controller().enabled());

    // Freezing serves as the sign of the switch. Everything checked after it must already be true
    // at that moment, so a step that came later would fail here.
    EXPECT_TRUE(seenAt(runUntil([&] { return vehicleBody().isKinematic(); }), t0 + c.cut));
    EXPECT_LT(distance(truck.transform().position(), {-20, 0, 5}), 1e-4f);
    EXPECT_FALSE(controller().enabled());
    EXPECT_TRUE(excavatorDriving.enabled());
    EXPECT_EQ(vehicles().active(), &excavatorDriving);
    // Driving comes first: the arm's joysticks appear only once the second zone has parked the
    // excavator.
    EXPECT_FALSE(shown("/ExcevatorCanvas"));
    EXPECT_EQ(excavator().child(0).activeSelf(), snow);
    EXPECT_EQ(truck.child(0).activeSelf(), !snow);
    EXPECT_TRUE(shown("/SecondZone"));
    EXPECT_TRUE(shown("/RccCamera"));
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

TEST_F(ExcavatorConcreteTest, SecondZoneParksTheExcavatorAndGivesTheArmControlsInTheSameFrame) {
  loadWork(Modes::roadConstructionMode);
  enter(find("/FirstZone"), "Player");
  rt().runFor(1.1);
  // Makes sure the driving canvas is up before the zone is entered, so its absence later is the
  // zone's doing.
  ASSERT_TRUE(shown("/RccCanvas"));
  gw::GameObject& zone = find("/SecondZone");
  enter(zone, "Player");

  // Unlike the first zone there is no cut to wait for; the camera, the parking and the arm
  // controls all change on entry.
  EXPECT_TRUE(shown("/DigCamera"));
  EXPECT_FALSE(shown("/RccCamera"));
  EXPECT_FALSE(zone.require<gw::BoxCollider>().enabled());
  EXPECT_FALSE(zone.child(0).activeSelf());
  const gw::Transform& at = excavator().transform();
  EXPECT_LT(distance(at.position(), {40, 0, 40}), 1e-4f);
  EXPECT_NEAR(at.eulerAngles().y, 90, 1e-3);
  EXPECT_FALSE(excavator().require<gw::VehicleController>().engineRunning());
  // The excavator gets a drag of 20, where the truck was given 15, and is made kinematic as well,
  // so it stays put while the arm works.
  EXPECT_FLOAT_EQ(excavator().require<gw::Rigidbody>().drag(), 20);
  EXPECT_TRUE(excavator().require<gw::Rigidbody>().isKinematic());
  EXPECT_TRUE(excavator().require<ExcivtorControllar>().enabled());
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_TRUE(shown("/ExcevatorCanvas"));
  EXPECT_TRUE(shown("/ConcreteTriggers"));
  EXPECT_TRUE(placeArmed("PickPlace", true));
  EXPECT_TRUE(placeArmed("DropPlace", false));

  // The arm answers its stick from now on.
  gw::Transform& upperBody = excavator().child(2).transform();
  // Taken after the parking has turned the whole machine to a yaw of 90, so the difference
  // measured below comes from the stick alone.
  const gw::Quat before = upperBody.rotation();
  component<gw::Joystick>("/ExcevatorCanvas/BaseStick").setAxes(1, 0);
  rt().runFor(0.5);
  EXPECT_GT(gw::angleBetween(before, upperBody.rotation()), 5);
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(ExcavatorConcreteTest, TwoRoundsSinkTheHeapFillTheDumpsterAndHandTheTruckBack) {
  loadWork(Modes::roadConstructionMode);
  reachDiggingPlace();
  gw::Animator& claw = excavatorAnimator();

  // First pick.
  double t0 = now();
  enter(find("/ConcreteTriggers/PickPlace/Cube"), "Claw");
  // The animation starts on entry, but the concrete shows in the claw only 2 seconds later.
  EXPECT_TRUE(claw.getBool("pick"));
  EXPECT_FALSE(claw.getBool("drop"));
  EXPECT_FALSE(shown("/ConcreteInClaw"));
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/ConcreteInClaw"); }), t0 + 2));
  // The heap is put at a fixed place, not lowered from where it stood: it starts at (3, 0.5, 3)
  // and ends at (0, -0.6, 0), losing its x and z too.
  EXPECT_FLOAT_EQ(heapHeight(), -0.6f);
  EXPECT_FLOAT_EQ(find("/Heap").transform().position().x, 0);
  EXPECT_FLOAT_EQ(find("/Heap").transform().position().z, 0);
  // The places swap only once the concrete is in the claw, so the drop place cannot be used before
  // there is something to drop.
  EXPECT_TRUE(placeArmed("PickPlace", false));
  EXPECT_TRUE(placeArmed("DropPlace", true));

  // First drop: the places swap back, and the level goes on.
  t0 = now();
  enter(find("/ConcreteTriggers/DropPlace/Cube"), "Claw");
  // The two animator bools are exclusive: each action sets its own and clears the other's.
  EXPECT_FALSE(claw.getBool("pick"));
  EXPECT_TRUE(claw.getBool("drop"));
  EXPECT_TRUE(shown("/Particals"));
  EXPECT_TRUE(seenAt(runUntil([&] { return !shown("/ConcreteInClaw"); }), t0 + 2));
  EXPECT_TRUE(shown("/ConcreteInDumpster1"));
  EXPECT_FALSE(shown("/ConcreteInDumpster2"));
  EXPECT_TRUE(placeArmed("PickPlace", true));
  EXPECT_TRUE(placeArmed("DropPlace", false));
  // The particles outlast the emptying of the claw by a second.
  EXPECT_TRUE(seenAt(runUntil([&] { return !shown("/Particals"); }), t0 + 3));
  // Now set by the first drop; it is what makes the next drop fill the second dumpster load and
  // end the work.
  EXPECT_TRUE(dropZone().second);
  // Runs on to 7 seconds after the drop. A hand-back started too early would have hidden the arm
  // canvas at 3 seconds and been visible below.
  rt().runFor(4);
  EXPECT_TRUE(shown("/ExcevatorCanvas"));
  EXPECT_FALSE(shown("/BlackScreen"));

  // Second pick and drop.
  t0 = now();
  enter(find("/ConcreteTriggers/PickPlace/Cube"), "Claw");
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/ConcreteInClaw"); }), t0 + 2));
  EXPECT_FLOAT_EQ(heapHeight(), -1.59f);
  // Restarted at the second drop, because every hand-back time below counts from it: 3 for the
  // black screen, 4 for the swap, 5 for the instruction.
  t0 = now();
  enter(find("/ConcreteTriggers/DropPlace/Cube"), "Claw");
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/ConcreteInDumpster2"); }), t0 + 2));
  EXPECT_FALSE(shown("/ConcreteInClaw"));
  // After the first drop the pick place was armed again; after the second both stay off, so no
  // third round can begin.
  EXPECT_TRUE(placeArmed("PickPlace", false));
  EXPECT_TRUE(placeArmed("DropPlace", false));
  EXPECT_TRUE(seenAt(runUntil([&] { return !shown("/ExcevatorCanvas"); }), t0 + 3));
  EXPECT_FALSE(shown("/Particals"));
  EXPECT_TRUE(shown("/BlackScreen"));

  // Hand-back behind the black screen.
  gw::GameObject& truck = vehicle();
  // The truck being released marks the swap, and the checks that follow read the same moment,
  // while the instruction is still a second away.
  EXPECT_TRUE(seenAt(runUntil([&] { return !vehicleBody().isKinematic(); }), t0 + 4));
  EXPECT_LT(distance(truck.transform().position(), {-10, 0, 40}), 1e-4f);
  EXPECT_NEAR(truck.transform().eulerAngles().y, 180, 1e-3);
  EXPECT_FALSE(excavator().require<ExcivtorControllar>().enabled());
  EXPECT_TRUE(controller().enabled());
  EXPECT_TRUE(controller().engineRunning());
  EXPECT_FALSE(excavator().require<gw::AudioSource>().enabled());
  EXPECT_LT(distance(excavator().transform().position(), {60, 0, 0}), 1e-4f);
  // The upper body reads as unturned although ExcavatorHome has a yaw of -90, so it is reset
  // separately from the machine's own placing.
  EXPECT_LT(gw::angleBetween(excavator().child(2).transform().rotation(), gw::Quat::identity()),
            1e-3f);
  EXPECT_FALSE(shown("/DigCamera"));
  EXPECT_TRUE(shown("/RccCamera"));
  EXPECT_FLOAT_EQ(vehicleBody().drag(), 0.1f);
  // The text is already in place while the panel is hidden, so the player never sees the old
  // instruction when it opens.
  EXPECT_EQ(component<gw::Text>("/InstructionPanel/Text").text(), "Take the concrete to the site");
  EXPECT_FALSE(shown("/InstructionPanel"));
  EXPECT_FALSE(shown("/ParkZone"));
  EXPECT_EQ(vehicles().active(), &controller());
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/InstructionPanel"); }), t0 + 5));
  EXPECT_TRUE(shown("/ParkZone"));
  // Driving controls wait for the player's OK on the instruction.
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_FALSE(levelWon());
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(ExcavatorConcreteTest, AClawBackInThePickPlaceBeforeItIsDisarmedTakesTheSecondHeight) {
  loadWork(Modes::roadConstructionMode);
  reachDiggingPlace();
  const double t0 = now();
  enter(find("/ConcreteTriggers/PickPlace/Cube"), "Claw");
  // One second is inside the 2 second wait, so the cube is still armed and a second entry counts.
  // The two waits then run side by side and end at 2 and 1 + 2 = 3 seconds.
  rt().runFor(1);
  enter(find("/ConcreteTriggers/PickPlace/Cube"), "Claw");

  // Exact comparison works only because the height is set to these very constants; a heap sinking
  // gradually could miss them.
  EXPECT_TRUE(seenAt(runUntil([&] { return heapHeight() == -0.6f; }), t0 + 2));
  EXPECT_TRUE(seenAt(runUntil([&] { return heapHeight() == -1.59f; }), t0 + 3));
  EXPECT_TRUE(placeArmed("PickPlace", false));
  EXPECT_TRUE(placeArmed("DropPlace", true));
  // Each place keeps its own: the drop place has seen no drop yet, so its next drop is the first.
  EXPECT_TRUE(pickZone().second);
  // Were this shared with the pick place, the drop below would fill the second load and start the
  // hand-back.
  EXPECT_FALSE(dropZone().second);
  enter(find("/ConcreteTriggers/DropPlace/Cube"), "Claw");
  rt().runFor(2.1);
  EXPECT_TRUE(shown("/ConcreteInDumpster1"));
  EXPECT_FALSE(shown("/ConcreteInDumpster2"));
  EXPECT_TRUE(placeArmed("PickPlace", true));
  EXPECT_EQ(sceneErrors(), 0u);
}

TEST_F(ExcavatorConcreteTest, InASnowLevelTheSecondDropFinishesTheLevelInsteadOfTheHandBack) {
  loadWork(Modes::snowMode);
  reachDiggingPlace();
  pickAndDrop();
  // Passes the first drop's last step at 3 seconds, and with it the rearming of the pick place at
  // 2, so the second round starts from a settled state.
  rt().runFor(3.1);
  ASSERT_TRUE(shown("/ConcreteInDumpster1"));
  pickAndDrop();
  // pickAndDrop returns on entering the drop place, so this is the time of the second drop.
  const double t0 = now();

  // The road hand-back would bring the black screen at this point; snow shows its own end camera
  // and victory effect instead, and the win follows 3 seconds later.
  EXPECT_TRUE(seenAt(runUntil([&] { return shown("/SnowEndCamera"); }), t0 + 3));
  EXPECT_FALSE(shown("/RccCamera"));
  EXPECT_TRUE(shown("/SnowVictoryEffect"));
  EXPECT_FALSE(shown("/RoadVictoryEffect"));
  EXPECT_FALSE(shown("/ExcevatorCanvas"));
  EXPECT_FALSE(shown("/BlackScreen"));
  EXPECT_FALSE(levelWon());
  EXPECT_TRUE(seenAt(runUntil([&] { return levelWon(); }), t0 + 6));
  // No hand-back: the truck stays frozen where the first zone put it.
  EXPECT_TRUE(vehicleBody().isKinematic());
  // Only the hand-back switches the digging camera off, so here it stays on.
  EXPECT_TRUE(shown("/DigCamera"));
  EXPECT_EQ(sceneErrors(), 0u);
}

}  // namespace
