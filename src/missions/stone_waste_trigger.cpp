#include "missions/stone_waste_trigger.h"

#include "ui/ui_manager.h"

void StoneWasteTrigger::describe(gw::ClassBuilder<StoneWasteTrigger>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) that parks the vehicle at the dumping place behind a black-screen cut "
       "and offers the dumpster's up control.")
      .modes("every mode")
      .player(
          "parking stop (drag 10, engine killed, driving controls hidden); placed at dumpster "
          "1 s after entry")
      .ends(
          "with the up control shown, 1.5 s after entry: upInstruction, or the interface's "
          "upButton, whose dumpster sequence completes the level");
  c.field("endCamera", &StoneWasteTrigger::endCamera, gw::kRequired,
          "the camera shown in place of the chase camera, 1 s after entry");
  c.field("dumpster", &StoneWasteTrigger::dumpster, gw::kRequired,
          "where the vehicle is placed (position and rotation)");
  c.field("upInstruction", &StoneWasteTrigger::upInstruction, gw::when("stoneWaste is true"),
          "the zone's own up control, shown in place of the interface's upButton");
  c.field("stoneWaste", &StoneWasteTrigger::stoneWaste,
          "true: show upInstruction; false: show the interface's upButton");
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

  if (stoneWaste) {
    upInstruction->setActive(true);
  } else {
    UiManager::instance->upButton->setActive(true);
  }
}
