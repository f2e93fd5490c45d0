/*
 * An entrant tagged neither "Claw" nor "Bucket" ends the coroutine before the one-shot call, so
 * other objects do not use the zone up.
 */
#include "machines/final_load_trigger.h"

#include "machines/excivtor_controllar.h"

void FinalLoadTrigger::describe(gw::ClassBuilder<FinalLoadTrigger>& c) {
  c.field("excevator", &FinalLoadTrigger::excevator);
}
GW_REGISTER(FinalLoadTrigger)

gw::Task FinalLoadTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Claw") && !mission::tagFilter(who, "Bucket")) co_return;
  mission::oneShotArming(*this);
  excevator->require<ExcivtorControllar>().startSequence("FinalLoad");
}
