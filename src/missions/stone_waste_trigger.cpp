/*
 * Stops the player's vehicle where it is, moves it to the dumpster point once the black-screen cut
 * has been awaited, and half a second later shows one of two up controls.
 */
#include "missions/stone_waste_trigger.h"

#include "ui/ui_manager.h"

void StoneWasteTrigger::describe(gw::ClassBuilder<StoneWasteTrigger>& c) {
  c.field("endCamera", &StoneWasteTrigger::endCamera, gw::kRequired);
  c.field("dumpster", &StoneWasteTrigger::dumpster, gw::kRequired);
  c.field("upInstruction", &StoneWasteTrigger::upInstruction);
  c.field("stoneWaste", &StoneWasteTrigger::stoneWaste);
}
GW_REGISTER(StoneWasteTrigger)

gw::Task StoneWasteTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  mission::parkingStop(level::player());
  co_await mission::blackScreenCut();

  mission::showScriptedCamera(*endCamera);
  mission::place(level::player(), *dumpster);
  co_await gw::wait(0.5);

  // upInstruction is used only when stoneWaste is set, so a zone without the flag can leave it
  // unset.
  if (stoneWaste) {
    upInstruction->setActive(true);
  } else {
    UiManager::instance->upButton->setActive(true);
  }
}
