/*
 * Hands control from a truck to an excavator, then from driving the excavator to working its arm.
 * One Entry serves both zones, and secondTrigger picks the branch. The first zone swaps the
 * vehicles behind a black screen and arms nextTrigger; the second runs without a wait, parks the
 * excavator and arms the digging zones.
 */
#include "missions/change_position.h"

#include "level/game_master.h"
#include "machines/excivtor_controllar.h"

namespace {
// Drag used for the excavator in place of the truck's kStopDrag.
constexpr float kExcavatorParkedDrag = 20;
// Snow levels cut to the excavator sooner.
constexpr double kSnowCutWait = 0.3;
}  // namespace

void ChangePosition::describe(gw::ClassBuilder<ChangePosition>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) handing the player from the truck to the excavator, or, as the second "
       "zone, parking the excavator and giving the arm controls.")
      .modes("road, snow (snow: a shorter cut, and the two models' child 0 swapped)")
      .player(
          "first zone: stopped, placed at vehicalPosition, kinematic, its controller disabled; "
          "the excavator's controller is enabled instead, whatever vehicle player is")
      .ends("arms nextTrigger (first zone) or concreteTriggers (second zone)");
  c.field("vehicalPosition", &ChangePosition::vehicalPosition, gw::kRequired,
          "where the truck (first zone) or the excavator (second zone) is placed");
  c.field("excevator", &ChangePosition::excevator, gw::kRequired,
          "the excavator: VehicleController, Rigidbody, ExcivtorControllar; snow: child 0 shown");
  c.needs({"ExcivtorControllar", "VehicleController", "Rigidbody"});
  c.field("nextTrigger", &ChangePosition::nextTrigger, gw::when("secondTrigger is false"),
          "the zone armed after the hand-over");
  c.field("concreteTriggers", &ChangePosition::concreteTriggers, gw::when("secondTrigger is true"),
          "the ConcretePick zones armed once the excavator is parked");
  c.field("cam", &ChangePosition::cam, gw::when("secondTrigger is true"),
          "the digging place's camera, shown in place of the chase camera");
  c.field("secondTrigger", &ChangePosition::secondTrigger,
          "false: the hand-over zone; true: the excavator's parking zone");
}
GW_REGISTER(ChangePosition)

gw::Task ChangePosition::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  if (secondTrigger) {
    mission::showScriptedCamera(*cam);
    mission::oneShotArming(*this);
    mission::stopAtWorkingPlace(*excevator, *vehicalPosition, kExcavatorParkedDrag);
    // The arm script is switched on only here, after the excavator has been stopped at its place;
    // the first zone enables just its driving controller.
    excevator->require<ExcivtorControllar>().setEnabled(true);
    mission::showMachineControls();
    mission::armNextStep(*concreteTriggers);
    co_return;
  }
  const bool snow = GameMaster::instance->selectedMode == Modes::snowMode;
  // Comes before the first wait, so the zone's arming is already dealt with while the cut is
  // running.
  mission::oneShotArming(*this);
  level::setDrag(level::player(), mission::kStopDrag);
  co_await mission::blackScreenCut(snow ? kSnowCutWait : mission::kBlackScreenWait);

  // The player is looked up again after the wait instead of keeping a reference across it.
  gw::GameObject& truck = level::player();
  mission::place(truck, *vehicalPosition);
  // The truck is placed first and then frozen, and its controller goes off before the excavator's
  // goes on. ConcretePick later reverses the freeze and enables the truck's controller again.
  level::setKinematic(truck, true);
  level::enableVehicleController(truck, false);
  level::enableVehicleController(*excevator, true);
  if (snow) {
    excevator->child(0).setActive(true);
    truck.child(0).setActive(false);
  }
  mission::armNextStep(*nextTrigger);
}
