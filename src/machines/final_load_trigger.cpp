/*
 * Hands the end of the digging over to the excavator: a matching entrant makes the zone start a
 * sequence that belongs to another component, and the zone does no loading itself.
 */
#include "machines/final_load_trigger.h"

#include "machines/excivtor_controllar.h"

void FinalLoadTrigger::describe(gw::ClassBuilder<FinalLoadTrigger>& c) {
  c.comparesTag("Claw");
  c.comparesTag("Bucket");
  c.doc(
       "Zone (tag Claw or Bucket) that starts the excavator's FinalLoad, which empties the heap "
       "into the dumper and ends the level.")
      .modes("every mode")
      .player("untouched")
      .ends("FinalLoad calls LevelComplete 2.5 s after the heap is down");
  c.field("excevator", &FinalLoadTrigger::excevator, gw::kRequired,
          "the excavator whose ExcivtorControllar runs FinalLoad");
  c.needs({"ExcivtorControllar"});
}
GW_REGISTER(FinalLoadTrigger)

gw::Task FinalLoadTrigger::Entry(mission::Entrant who) {
  // Filtering comes before the arming call, so other entrants do not use up the zone's single
  // shot.
  if (!mission::tagFilter(who, "Claw") && !mission::tagFilter(who, "Bucket")) co_return;
  mission::oneShotArming(*this);
  excevator->require<ExcivtorControllar>().startSequence("FinalLoad");
}
