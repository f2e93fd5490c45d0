#include "missions/truck_drive_first_lvl.h"

void TruckDriveFirstLvl::describe(gw::ClassBuilder<TruckDriveFirstLvl>& c) {
  c.field("objectToShow", &TruckDriveFirstLvl::objectToShow, gw::kRequired);
  c.field("objectToHide", &TruckDriveFirstLvl::objectToHide, gw::kRequired);
  c.field("earthMover", &TruckDriveFirstLvl::earthMover, gw::kRequired);
  c.field("animCam", &TruckDriveFirstLvl::animCam, gw::kRequired);
}
GW_REGISTER(TruckDriveFirstLvl)

gw::Task TruckDriveFirstLvl::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  level::rccCanvas().setActive(false);
  mission::retireFinished(*objectToHide);
  mission::armNextStep(*objectToShow);
  level::enableVehicleController(*earthMover, true);
  animCam->setActive(true);
  co_await gw::wait(9.0);

  mission::chaseCameraSetting(level::kChaseNear);
  animCam->setActive(false);
  level::rccCanvas().setActive(true);
}
