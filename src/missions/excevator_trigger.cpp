/*
 * Replaces the player's vehicle with the excavator in timed steps: stop, black screen, camera
 * change, excavator, controls. The excavator's controls come last, about 2.1 s after entry (1 +
 * 0.1 + 1), so they appear only once the machine has been active for a second.
 */
#include "missions/excevator_trigger.h"

void ExcevatorTrigger::describe(gw::ClassBuilder<ExcevatorTrigger>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) that parks the vehicle, hides it and brings in the excavator with its "
       "controls.")
      .modes("every mode")
      .player("parking stop (drag 10, engine killed, driving controls hidden), then hidden")
      .ends("with the excavator's controls shown; the machine goes on from there");
  c.field("excevator", &ExcevatorTrigger::excevator, gw::kRequired,
          "the excavator, inactive until the zone fires");
  c.field("endCamera", &ExcevatorTrigger::endCamera, gw::kRequired,
          "the camera shown in place of the chase camera");
}
GW_REGISTER(ExcevatorTrigger)

gw::Task ExcevatorTrigger::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  // Runs before the first wait, so a second collider entering during the cut cannot start the
  // sequence again.
  mission::oneShotArming(*this);
  mission::parkingStop(level::player());
  co_await mission::blackScreenCut();

  // The vehicle is hidden only after the black-screen wait, and no vehicleSwap is made in this
  // sequence.
  level::player().setActive(false);
  mission::showScriptedCamera(*endCamera);
  co_await gw::wait(0.1);

  excevator->setActive(true);
  co_await gw::wait(1.0);

  mission::showMachineControls();
}
