/*
 * Switches the mission step and the driven machine at the start of a cut-scene, then restores the
 * view and the driving controls after it.
 */
#include "missions/truck_drive_first_lvl.h"

void TruckDriveFirstLvl::describe(gw::ClassBuilder<TruckDriveFirstLvl>& c) {
  c.comparesTag("Player");
  c.doc("Zone (tag Player) that makes a machine drivable and shows a 9 s cut-scene.")
      .modes("every mode")
      .player("untouched; earthMover's controller is enabled, so it is driven next")
      .ends("sets the near chase camera and gives the driving controls back");
  c.field("objectToShow", &TruckDriveFirstLvl::objectToShow, gw::kRequired, "armed at once");
  c.field("objectToHide", &TruckDriveFirstLvl::objectToHide, gw::kRequired, "put away at once");
  c.field("earthMover", &TruckDriveFirstLvl::earthMover, gw::kRequired,
          "the machine whose controller is enabled");
  c.needs({"VehicleController"});
  c.field("animCam", &TruckDriveFirstLvl::animCam, gw::kRequired,
          "the cut-scene camera, shown 9 s");
}
GW_REGISTER(TruckDriveFirstLvl)

gw::Task TruckDriveFirstLvl::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::oneShotArming(*this);
  // Stays hidden for the whole cut-scene: the machine is enabled below, but its on-screen controls
  // come back only with the last step.
  level::rccCanvas().setActive(false);
  mission::retireFinished(*objectToHide);
  mission::armNextStep(*objectToShow);
  level::enableVehicleController(*earthMover, true);
  animCam->setActive(true);
  co_await gw::wait(9.0);

  // Set while animCam is still active, so the near setting is in place before the cut-scene camera
  // goes.
  mission::chaseCameraSetting(level::kChaseNear);
  animCam->setActive(false);
  level::rccCanvas().setActive(true);
}
