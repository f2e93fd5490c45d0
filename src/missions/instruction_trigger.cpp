#include "missions/instruction_trigger.h"

#include "missions/mission_zone.h"
#include "platform/media/animator.h"

void InstructionTrigger::describe(gw::ClassBuilder<InstructionTrigger>& c) {
  c.field("vehicalPosition", &InstructionTrigger::vehicalPosition);
}
GW_REGISTER(InstructionTrigger)

void InstructionTrigger::onTriggerEnter(gw::Collider& other) {
  if (!mission::armed(*this) || !mission::tagFilter(other, "Player")) return;
  mission::oneShotArming(*this);
  mission::setDrag(mission::player(), 1);
  mission::place(mission::player(), *vehicalPosition);
  mission::player().require<gw::Animator>().setBool("down", true);
}
