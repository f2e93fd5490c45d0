#include "missions/load_vehicals.h"

#include "level/game_master.h"
#include "platform/media/renderer.h"

void LoadVehicals::describe(gw::ClassBuilder<LoadVehicals>& c) {
  c.field("dummyTruck", &LoadVehicals::dummyTruck, gw::kRequired);
  c.field("truck", &LoadVehicals::truck);
  c.field("driller", &LoadVehicals::driller);
  c.field("earthMover", &LoadVehicals::earthMover, gw::kRequired);
  c.field("firstTrigger", &LoadVehicals::firstTrigger);
  c.field("secondTrigger", &LoadVehicals::secondTrigger, gw::kRequired);
  c.field("animCam", &LoadVehicals::animCam);
  c.field("first", &LoadVehicals::first);
  c.field("firstMode", &LoadVehicals::firstMode);
}
GW_REGISTER(LoadVehicals)

gw::Task LoadVehicals::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::disableOwnCollider(*this);
  if (first) {
    // The two alternative loads the first zone shows for a while.
    const std::size_t shownLoad = firstMode ? 3 : 2;
    driller->setActive(false);
    dummyTruck->child(0).setActive(true);
    dummyTruck->child(shownLoad).setActive(true);
    co_await gw::wait(3.0);

    switch (GameMaster::instance->selectedMode) {
      case Modes::roadConstructionMode:
        mission::chaseCameraSetting(level::kChaseNear);
        break;
      case Modes::tunnelConstructionMode:
        mission::chaseCameraSetting(level::kChaseRaised);
        break;
      case Modes::snowMode:  // keeps the snow level's distance and height
        mission::resetChaseCamera();
        break;
    }
    dummyTruck->child(shownLoad).setActive(false);
    level::enableVehicleController(*earthMover, true);
    mission::retireFinished(*firstTrigger);
    mission::armNextStep(*secondTrigger);
    co_return;
  }
  gameObject().require<gw::MeshRenderer>().setEnabled(false);
  secondTrigger->child(0).setActive(false);
  earthMover->setActive(false);
  dummyTruck->child(1).setActive(true);
  dummyTruck->setActive(false);
  truck->setActive(true);
  animCam->setActive(true);
  co_await gw::wait(3.0);

  mission::chaseCameraSetting(level::kChaseFar);
  animCam->setActive(false);
  mission::retireFinished(*secondTrigger);
}
