/*
 * Entry brakes the player's truck, waits for the black screen, then exchanges the trucks, camera
 * and controls in one go.
 */
#include "missions/truck_park.h"

void TruckPark::describe(gw::ClassBuilder<TruckPark>& c) {
  c.field("truck", &TruckPark::truck);
  c.field("dummyTruck", &TruckPark::dummyTruck);
  c.field("slider", &TruckPark::slider);
  c.field("endCam", &TruckPark::endCam);
}
GW_REGISTER(TruckPark)

gw::Task TruckPark::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  // Drag and engine come before the wait, so the truck is already being stopped while the screen
  // is black.
  level::setDrag(level::player(), mission::kParkingDrag);
  level::killEngine(level::player());
  co_await mission::blackScreenCut();

  // From here on no step waits, so the exchange happens within one step of the sequence.
  level::rccCanvas().setActive(false);
  truck->setActive(false);
  dummyTruck->setActive(true);
  mission::showScriptedCamera(*endCam);
  slider->setActive(true);
}
