// The conventions every zone script follows: the tag filter, firing once, stopping with its zone,
// and a missing reference reported without stopping the game.
#include <functional>
#include <string>

#include "missions/check_points.h"
#include "missions/drive_trigger.h"
#include "missions/excevator_park.h"
#include "missions/excevator_trigger.h"
#include "missions/instruction_trigger.h"
#include "missions/load_earth_mover.h"
#include "missions/load_vehicals.h"
#include "missions/mission_test.h"
#include "missions/park_trigger.h"
#include "missions/trailer_park.h"
#include "missions/truck_drive_first_lvl.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"

namespace {

using gw::test::MissionTest;

// A zone script in a level that can run it, and how to see and undo its first effect.
struct ZoneCase {
  const char* script;
  Modes mode;
  int32_t level;
  // Builds the zone and what it refers to. It is a function because the list is made before
  // startPlaying, while the objects have to belong to the level of their own pass.
  std::function<gw::Component&()> make;
  // Reads the first effect, which has to be visible right after entry, since the test does not
  // advance the clock before asking.
  std::function<bool()> fired;
  // Puts that effect back so that a second firing could be seen.
  std::function<void()> undo;
};

class ZoneConventionsTest : public MissionTest {
 protected:
  // Gives the player an Animator with the Bool parameter down, for the InstructionTrigger case.
  // Each call adds another Animator, so call it once per level.
  gw::GameObject& playerForAnimation() {
    auto& animator = player().addComponent<gw::Animator>();
    animator.addParameter("down", gw::AnimatorParameterKind::Bool);
    return player();
  }
  std::vector<ZoneCase> allZoneScripts();

  // Filled by the cases' make functions, read by their fired and undo functions.
  gw::GameObject* watched_ = nullptr;
  // Used instead of watched_ where the effect is on a vehicle: its drag for ExcevatorPark, its
  // engine for TrailerPark.
  gw::VehicleController* vehicle_ = nullptr;
};

std::vector<ZoneCase> ZoneConventionsTest::allZoneScripts() {
  // Both capture this and not the object, because watched_ is still null here; they look it up
  // when called, after make has set it.
  auto active = [this]() { return watched_->activeSelf(); };
  auto hide = [this]() { watched_->setActive(false); };
  return {
      {"DriveTrigger", Modes::tunnelConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<DriveTrigger>("Drive", {}, 2);
         z.tps = &object("Tps", false);
         z.nextTrigger = watched_ = &object("Next", false);
         return z;
       },
       active, hide},
      {"ParkTrigger", Modes::roadConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<ParkTrigger>("Park");
         z.workers = &object("Workers");
         z.victoryPanel = &object("Panel", false);
         // The effect belongs to the level entry with index 3, the level this case plays; changing
         // one needs the other changed too.
         watched_ = level().levels[3].victoryEffect;
         return z;
       },
       active, hide},
      {"ExcevatorPark", Modes::roadConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<ExcevatorPark>("ExcavatorPark");
         vehicle_ = &addVehicle("Excavator", {30, 0, 0});
         scene().createObject("Arm", &vehicle_->gameObject());
         scene().createObject("Child0", &player());
         scene().createObject("Child1", &player());
         z.vehicalPosition = &object("Spot").transform();
         z.excevator = &vehicle_->gameObject();
         z.objectToShow = &object("Show", false);
         z.objectToHide = &object("Hide");
         return z;
       },
       [this] { return vehicle_->gameObject().require<gw::Rigidbody>().drag() == 15; },
       [this] { vehicle_->gameObject().require<gw::Rigidbody>().setDrag(0); }},
      {"ExcevatorTrigger", Modes::roadConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<ExcevatorTrigger>("ExcavatorZone");
         z.excevator = &object("Excavator", false);
         z.endCamera = &object("WorkCamera", false);
         // This canvas starts shown and the zone hides it, so fired and undo are the reverse of
         // active and hide.
         watched_ = level().rccCanvas;
         return z;
       },
       [this] { return !watched_->activeSelf(); }, [this] { watched_->setActive(true); }},
      {"TrailerPark", Modes::snowMode, 1,
       [this]() -> gw::Component& {
         auto& z = addZone<TrailerPark>("TrailerPark");
         vehicle_ = &addVehicle("Trailer", {30, 0, 0});
         // The script's player field gets the trailer, a separate vehicle, and it is this
         // vehicle's engine that must stop.
         z.player = &vehicle_->gameObject();
         return z;
       },
       [this] { return !vehicle_->engineRunning(); }, [this] { vehicle_->startEngine(); }},
      {"TruckDriveFirstLvl", Modes::roadConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<TruckDriveFirstLvl>("TruckDrive");
         z.objectToShow = &object("Show", false);
         z.objectToHide = &object("Hide");
         z.earthMover = &addVehicle("EarthMover", {30, 0, 0}).gameObject();
         z.animCam = watched_ = &object("AnimCam", false);
         return z;
       },
       active, hide},
      {"LoadVehicals", Modes::roadConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<LoadVehicals>("Load");
         z.first = true;
         z.dummyTruck = &object("DummyTruck");
         for (int i = 0; i < 4; ++i)
           scene().createObject("Load", z.dummyTruck.get());
         z.truck = &object("Truck", false);
         z.driller = watched_ = &object("Driller");
         z.earthMover = &addVehicle("EarthMover", {30, 0, 0}).gameObject();
         z.firstTrigger = &z.gameObject();
         z.secondTrigger = &object("Second", false);
         z.animCam = &object("AnimCam", false);
         return z;
       },
       [this] { return !watched_->activeSelf(); }, [this] { watched_->setActive(true); }},
      {"LoadEarthMover", Modes::roadConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<LoadEarthMover>("LoadEarthMover", {}, 2);
         z.gameObject().child(1).addComponent<gw::MeshRenderer>();
         z.dummyTruck = &object("DummyTruck");
         z.truck = watched_ = &object("Truck", false);
         z.earthMover = &object("EarthMover");
         z.animCam = &object("AnimCam", false);
         z.trigger = &z.gameObject();
         return z;
       },
       active, hide},
      {"InstructionTrigger", Modes::roadConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<InstructionTrigger>("Instruction");
         playerForAnimation();
         z.vehicalPosition = &object("Spot").transform();
         return z;
       },
       [this] { return playerDrag() == 1; },
       [this] { player().require<gw::Rigidbody>().setDrag(0); }},
      {"CheckPoints", Modes::roadConstructionMode, 3,
       [this]() -> gw::Component& {
         auto& z = addZone<CheckPoints>("CheckPoint");
         level().gameMaster->cpSound = &object("CpSound").addComponent<gw::AudioSource>();
         z.nextCp = watched_ = &object("NextCheckPoint", false);
         return z;
       },
       active, hide},
  };
}

// Feeds wrong tags and then the player to each script in turn; a new script joins by adding a case
// to allZoneScripts.
TEST_F(ZoneConventionsTest, AnotherTagLeavesTheZoneArmedAndItFiresOnceForThePlayer) {
  for (const ZoneCase& c : allZoneScripts()) {
    SCOPED_TRACE(c.script);
    startPlaying(c.mode, c.level);
    acceptInstruction();
    gw::Component& zone = c.make();

    // The lower-case player is among the wrong tags because the filter must match case exactly.
    for (const char* tag : {"Claw", "Untagged", "player"})
      enter(zone, tag);
    EXPECT_TRUE(zoneArmed(zone));
    EXPECT_TRUE(markerShown(zone));
    EXPECT_TRUE(zone.gameObject().activeSelf());
    EXPECT_FALSE(c.fired());

    enter(zone, "Player");
    EXPECT_TRUE(c.fired());
    // Either outcome counts as spent: LoadVehicals, for one, is given its own object as
    // firstTrigger, so the zone may be switched off whole instead of disarmed.
    EXPECT_TRUE(!zone.gameObject().activeSelf() || !zoneArmed(zone));

    // Neither the same collider again nor another one sets anything back in motion.
    c.undo();
    enter(zone, "Player");
    enter(zone, "Player");
    // No time has passed since undo, so an effect seen here could only come from a new firing and
    // not from the first sequence moving on.
    EXPECT_FALSE(c.fired());
    EXPECT_EQ(sceneErrors(), 0u);
  }
}

// A sequence stops for good where its zone is deactivated.
TEST_F(ZoneConventionsTest, AZoneDeactivatedMidSequenceStopsWhereItIs) {
  struct Case {
    const char* script;
    Modes mode;
    // Seconds after entry, falling between two steps: at 1.05 ExcevatorTrigger has hidden the
    // player but not yet shown the excavator. Changing a delay in a script may move its steps past
    // this point.
    double deactivateAfter;
    std::function<gw::Component&()> make;
    // Holds when an early step was done and a later one was not. The first half matters, since a
    // zone that never started would also lack the later step.
    std::function<bool()> stoppedBeforeTheRest;
  };
  // Set by the make functions and read by the checks, so a check may run only after its own make.
  ParkTrigger* park = nullptr;
  ExcevatorTrigger* excavatorZone = nullptr;
  DriveTrigger* drive = nullptr;
  const Case cases[] = {
      {"ParkTrigger", Modes::roadConstructionMode, 1.5,
       [&]() -> gw::Component& {
         park = &addZone<ParkTrigger>("Park");
         park->workers = &object("Workers");
         park->victoryPanel = &object("Panel", false);
         return *park;
       },
       [&] { return !levelWon() && level().levels[3].victoryEffect->activeSelf(); }},
      {"ExcevatorTrigger", Modes::roadConstructionMode, 1.05,
       [&]() -> gw::Component& {
         excavatorZone = &addZone<ExcevatorTrigger>("ExcavatorZone");
         excavatorZone->excevator = &object("Excavator", false);
         excavatorZone->endCamera = &object("WorkCamera", false);
         return *excavatorZone;
       },
       [&] {
         return !player().activeSelf() && !excavatorZone->excevator->activeSelf() &&
                !level().excevatorCanvas->activeSelf();
       }},
      {"DriveTrigger", Modes::tunnelConstructionMode, 2,
       [&]() -> gw::Component& {
         drive = &addZone<DriveTrigger>("Drive", {}, 2);
         drive->tps = &object("Tps", false);
         drive->nextTrigger = &object("Next", false);
         return *drive;
       },
       [&] { return drive->tps->activeSelf() && !level().instructionPanel->activeSelf(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The ParkTrigger check reads levels[3], so it depends on this level number.
    startPlaying(c.mode, 3);
    acceptInstruction();
    gw::Component& zone = c.make();
    enter(zone, "Player");
    rt().runFor(c.deactivateAfter);
    zone.gameObject().setActive(false);
    // Long enough for the remaining steps to show if the sequence were still running: ParkTrigger
    // left alone wins within 3.1 seconds.
    rt().runFor(20);
    EXPECT_TRUE(c.stoppedBeforeTheRest());
    // Activating the zone again does not resume the stopped sequence.
    zone.gameObject().setActive(true);
    rt().runFor(20);
    EXPECT_TRUE(c.stoppedBeforeTheRest());
  }
}

// Three zones each lack a reference and fail at a different point: the last step, the first step
// and a handler without waiting. A complete zone follows to show that the level can still be won.
TEST_F(ZoneConventionsTest, AMissingReferenceIsASceneErrorThatStopsOnlyItsSequence) {
  startPlaying(Modes::roadConstructionMode, 3);
  acceptInstruction();

  // The last step of the swap meets the missing reference after the others took effect.
  auto& parkExcavator = addZone<ExcevatorPark>("ExcavatorPark");
  gw::VehicleController& excavator = addVehicle("Excavator", {30, 0, 0});
  scene().createObject("Arm", &excavator.gameObject());
  scene().createObject("Child0", &player());
  scene().createObject("Child1", &player());
  parkExcavator.vehicalPosition = &object("Spot").transform();
  parkExcavator.excevator = &excavator.gameObject();
  // objectToHide is the one reference left out; the rest matches the ExcevatorPark case above, so
  // the error has a single cause.
  parkExcavator.objectToShow = &object("Show", false);
  enter(parkExcavator, "Player");
  rt().runFor(0.5);
  EXPECT_TRUE(
      gw::Log::contains(gw::LogLevel::SceneError, "ExcevatorPark.objectToHide on /ExcavatorPark"));
  // The steps before the failing one keep their effect: nothing is rolled back.
  EXPECT_TRUE(parkExcavator.objectToShow->activeSelf());
  EXPECT_TRUE(playerController().engineRunning());

  // A zone whose first step fails goes no further.
  auto& bringExcavator = addZone<ExcevatorTrigger>("ExcavatorZone");
  // endCamera stays unset. Although three seconds are run, the excavator must remain hidden,
  // because the failed step ends the sequence before that point.
  bringExcavator.excevator = &object("Excavator2", false);
  enter(bringExcavator, "Player");
  rt().runFor(3);
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "ExcevatorTrigger.endCamera"));
  EXPECT_FALSE(bringExcavator.excevator->activeSelf());
  EXPECT_FALSE(level().excevatorCanvas->activeSelf());

  // A handler that does its work at once reports the same way.
  auto& placeZone = addZone<InstructionTrigger>("Instruction");
  // The clock is not advanced, so the error has to be logged within the entry itself.
  enter(placeZone, "Player");
  EXPECT_TRUE(gw::Log::contains(gw::LogLevel::SceneError, "InstructionTrigger.vehicalPosition"));
  // One error for each incomplete zone: objectToHide, endCamera and vehicalPosition. A handler
  // that went on after its failure could raise this count.
  EXPECT_EQ(sceneErrors(), 3u);

  // The level goes on: the final zone still ends it.
  auto& park = addZone<ParkTrigger>("Park");
  park.workers = &object("Workers");
  park.victoryPanel = &object("Panel", false);
  enter(park, "Player");
  // Enough for the whole ParkTrigger sequence; at 1.5 seconds, as the test above shows, the level
  // is not yet won.
  rt().runFor(3.1);
  EXPECT_TRUE(levelWon());
  EXPECT_EQ(sceneErrors(), 3u);
}

}  // namespace
