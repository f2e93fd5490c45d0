/*
 * Gives control back from the excavator to the player's own vehicle. Entry disarms the zone and
 * slows the excavator at once, then waits behind the black screen before it moves the excavator
 * and swaps the vehicles, so the jump to the parking place is not seen. The next step is armed
 * only after the swap, when the player's vehicle is the one being driven.
 */
#include "missions/excevator_park.h"

void ExcevatorPark::describe(gw::ClassBuilder<ExcevatorPark>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) where the excavator the player drives is parked and control goes back "
       "to the vehicle in player.")
      .modes("every mode")
      .player("child 1 shown; becomes the driven vehicle again (vehicle swap from the excavator)")
      .ends("arms objectToShow and puts objectToHide away");
  c.field("vehicalPosition", &ExcevatorPark::vehicalPosition, gw::kRequired,
          "where the excavator is parked");
  c.field("excevator", &ExcevatorPark::excevator, gw::kRequired,
          "the excavator the player drives; drag 15, child 0 hidden");
  c.needs({"Rigidbody", "VehicleController"});
  c.field("objectToShow", &ExcevatorPark::objectToShow, gw::kRequired,
          "armed when the player has the vehicle back");
  c.field("objectToHide", &ExcevatorPark::objectToHide, gw::kRequired,
          "put away at the same moment");
}
GW_REGISTER(ExcevatorPark)

gw::Task ExcevatorPark::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  // The drag goes on the excavator and not on level::player(), because here the player's own
  // vehicle is the one waiting to take over.
  level::setDrag(*excevator, mission::kStopDrag);
  level::player().child(1).setActive(true);
  // Passes 0.3 s instead of the default black-screen wait of 1 s.
  co_await mission::blackScreenCut(0.3);

  excevator->child(0).setActive(false);
  mission::place(*excevator, *vehicalPosition);
  mission::vehicleSwap(*excevator, level::player());
  mission::armNextStep(*objectToShow);
  mission::retireFinished(*objectToHide);
}
