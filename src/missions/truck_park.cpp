/*
 * Brings the player's vehicle to a stop, waits through a black-screen cut and only then swaps the
 * trucks, the camera and the controls, so the exchange does not start before the cut.
 */
#include "missions/truck_park.h"

void TruckPark::describe(gw::ClassBuilder<TruckPark>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) that parks the pipe truck under the tower crane, swaps it for the "
       "display truck and shows the crane's sliders.")
      .modes("road")
      .player("drag 10 and engine killed")
      .ends("with the slider shown; TowerCraneController goes on from there");
  c.field("truck", &TruckPark::truck, gw::kRequired, "the drivable pipe truck, hidden");
  c.field("dummyTruck", &TruckPark::dummyTruck, gw::kRequired, "the display truck shown instead");
  c.field("slider", &TruckPark::slider, gw::kRequired, "the tower crane's slider panel");
  c.field("endCam", &TruckPark::endCam, gw::kRequired, "the crane's camera");
}
GW_REGISTER(TruckPark)

gw::Task TruckPark::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  // Drag and engine are set separately here instead of through parkingStop(), which would also
  // hide the driving controls; those stay up until the cut has been awaited.
  level::setDrag(level::player(), mission::kParkingDrag);
  level::killEngine(level::player());
  co_await mission::blackScreenCut();

  level::rccCanvas().setActive(false);
  truck->setActive(false);
  dummyTruck->setActive(true);
  mission::showScriptedCamera(*endCam);
  slider->setActive(true);
}
