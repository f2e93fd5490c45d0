/*
 * Places the player's vehicle and starts its lowering within the trigger call, with no coroutine
 * or wait.
 */
#include "missions/instruction_trigger.h"

#include "platform/media/animator.h"
#include "zones/mission_zone.h"

void InstructionTrigger::describe(gw::ClassBuilder<InstructionTrigger>& c) {
  c.field("vehicalPosition", &InstructionTrigger::vehicalPosition, gw::kRequired);
}
GW_REGISTER(InstructionTrigger)

void InstructionTrigger::onTriggerEnter(gw::Collider& other) {
  // This class is not a MissionZone, so it makes for itself the armed check that
  // MissionZone::onTriggerEnter makes for its zones.
  if (!mission::armed(*this) || !mission::tagFilter(other, "Player")) return;
  mission::oneShotArming(*this);
  level::setDrag(level::player(), 1);
  mission::place(level::player(), *vehicalPosition);
  level::player().require<gw::Animator>().setBool("down", true);
}
