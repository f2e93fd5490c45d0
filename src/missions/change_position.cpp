#include "missions/change_position.h"

#include "level/game_master.h"
#include "machines/excivtor_controllar.h"

namespace {
constexpr float kExcavatorParkedDrag = 20;
// Snow levels cut to the excavator sooner.
constexpr double kSnowCutWait = 0.3;
}  // namespace

void ChangePosition::describe(gw::ClassBuilder<ChangePosition>& c) {
  c.field("vehicalPosition", &ChangePosition::vehicalPosition);
  c.field("excevator", &ChangePosition::excevator);
  c.field("nextTrigger", &ChangePosition::nextTrigger);
  c.field("concreteTriggers", &ChangePosition::concreteTriggers);
  c.field("cam", &ChangePosition::cam);
  c.field("secondTrigger", &ChangePosition::secondTrigger);
}
GW_REGISTER(ChangePosition)

gw::Task ChangePosition::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  if (secondTrigger) {
    mission::showScriptedCamera(*cam);
    mission::oneShotArming(*this);
    mission::stopAtWorkingPlace(*excevator, *vehicalPosition, kExcavatorParkedDrag);
    excevator->require<ExcivtorControllar>().setEnabled(true);
    mission::showMachineControls();
    mission::armNextStep(*concreteTriggers);
    co_return;
  }
  const bool snow = GameMaster::instance->selectedMode == Modes::snowMode;
  mission::oneShotArming(*this);
  level::setDrag(level::player(), mission::kStopDrag);
  co_await mission::blackScreenCut(snow ? kSnowCutWait : mission::kBlackScreenWait);

  gw::GameObject& truck = level::player();
  mission::place(truck, *vehicalPosition);
  level::setKinematic(truck, true);
  level::enableVehicleController(truck, false);
  level::enableVehicleController(*excevator, true);
  if (snow) {
    excevator->child(0).setActive(true);
    truck.child(0).setActive(false);
  }
  mission::armNextStep(*nextTrigger);
}
