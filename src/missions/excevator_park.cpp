#include "missions/excevator_park.h"

void ExcevatorPark::describe(gw::ClassBuilder<ExcevatorPark>& c) {
  c.field("vehicalPosition", &ExcevatorPark::vehicalPosition, gw::kRequired);
  c.field("excevator", &ExcevatorPark::excevator, gw::kRequired);
  c.field("objectToShow", &ExcevatorPark::objectToShow, gw::kRequired);
  c.field("objectToHide", &ExcevatorPark::objectToHide, gw::kRequired);
}
GW_REGISTER(ExcevatorPark)

gw::Task ExcevatorPark::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  level::setDrag(*excevator, mission::kStopDrag);
  level::player().child(1).setActive(true);
  co_await mission::blackScreenCut(0.3);

  excevator->child(0).setActive(false);
  mission::place(*excevator, *vehicalPosition);
  mission::vehicleSwap(*excevator, level::player());
  mission::armNextStep(*objectToShow);
  mission::retireFinished(*objectToHide);
}
