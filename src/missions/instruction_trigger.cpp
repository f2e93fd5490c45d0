/*
 * Places the player's vehicle and starts its lowering within the trigger callback itself, with no
 * sequence and no waits. The class derives from gw::Component and not from MissionZone, so it has
 * to check for itself that the zone is armed.
 */
#include "missions/instruction_trigger.h"

#include "platform/media/animator.h"
#include "zones/mission_zone.h"

void InstructionTrigger::describe(gw::ClassBuilder<InstructionTrigger>& c) {
  c.comparesTag("Player");
  c.doc("Zone (tag Player) that places the vehicle and lowers its part (Animator bool \"down\").")
      .modes("every mode")
      .player("drag 1, placed at vehicalPosition, its Animator's \"down\" set")
      .ends("at once; a control or a later zone goes on");
  c.field("vehicalPosition", &InstructionTrigger::vehicalPosition, gw::kRequired,
          "where the vehicle is placed");
}
GW_REGISTER(InstructionTrigger)

void InstructionTrigger::onTriggerEnter(gw::Collider& other) {
  // The armed check comes first, so once oneShotArming has run, later entries leave the vehicle
  // where it is.
  if (!mission::armed(*this) || !mission::tagFilter(other, "Player")) return;
  mission::oneShotArming(*this);
  // Drag 1 is far below the parking drag of 10.
  level::setDrag(level::player(), 1);
  mission::place(level::player(), *vehicalPosition);
  level::player().require<gw::Animator>().setBool("down", true);
}
