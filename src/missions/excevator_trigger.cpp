/*
 * Replaces the player's vehicle with an excavator in timed steps, ending with the machine
 * controls.
 */
#include "missions/excevator_trigger.h"

void ExcevatorTrigger::describe(gw::ClassBuilder<ExcevatorTrigger>& c) {
  c.field("excevator", &ExcevatorTrigger::excevator, gw::kRequired);
  c.field("endCamera", &ExcevatorTrigger::endCamera, gw::kRequired);
}
GW_REGISTER(ExcevatorTrigger)

gw::Task ExcevatorTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  mission::parkingStop(level::player());
  co_await mission::blackScreenCut();

  // Waits for the black screen, so the vehicle does not vanish in plain view.
  level::player().setActive(false);
  mission::showScriptedCamera(*endCamera);
  co_await gw::wait(0.1);

  excevator->setActive(true);
  co_await gw::wait(1.0);

  mission::showMachineControls();
}
