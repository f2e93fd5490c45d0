/*
 * Holds the vehicle and shows the next control within a single physics callback, with no waits. As
 * a plain component rather than a MissionZone, it checks for itself that it is still armed before
 * it handles an entry.
 */
#include "missions/trigger.h"

#include "level/game_master.h"
#include "ui/ui_manager.h"
#include "zones/mission_zone.h"

void Trigger::describe(gw::ClassBuilder<Trigger>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) that places and holds the vehicle and shows the next control: the "
       "interface's down button, or in snow levels a notice.")
      .modes("every mode (snow: shows instructions instead of the down button)")
      .player("placed at vehicalPosition, drag 15, driving controls hidden")
      .ends("at once; the control shown goes on");
  c.field("vehicalPosition", &Trigger::vehicalPosition, gw::kRequired,
          "where the vehicle is placed");
  // Needed only in snow mode, the one branch of onTriggerEnter() that dereferences it.
  c.field("instructions", &Trigger::instructions, gw::when("the mode is snow"),
          "the notice shown in place of the down button");
}
GW_REGISTER(Trigger)

void Trigger::onTriggerEnter(gw::Collider& other) {
  if (!mission::armed(*this) || !mission::tagFilter(other, "Player")) return;
  mission::oneShotArming(*this);
  mission::place(level::player(), *vehicalPosition);
  level::rccCanvas().setActive(false);
  if (GameMaster::instance->selectedMode == Modes::snowMode) {
    instructions->setActive(true);
  } else {
    UiManager::instance->downButton->setActive(true);
  }
  // Only the drag is changed to hold the vehicle; unlike a parking stop, this does not kill the
  // engine.
  level::setDrag(level::player(), mission::kStopDrag);
}
