#include "missions/load_earth_mover.h"

#include "platform/media/renderer.h"
#include "platform/scene.h"

void LoadEarthMover::describe(gw::ClassBuilder<LoadEarthMover>& c) {
  c.field("dummyTruck", &LoadEarthMover::dummyTruck, gw::kRequired);
  c.field("truck", &LoadEarthMover::truck, gw::kRequired);
  c.field("earthMover", &LoadEarthMover::earthMover, gw::kRequired);
  c.field("animCam", &LoadEarthMover::animCam, gw::kRequired);
  c.field("trigger", &LoadEarthMover::trigger, gw::kRequired);
}
GW_REGISTER(LoadEarthMover)

gw::Task LoadEarthMover::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  mission::disableOwnCollider(*this);
  trigger->child(0).setActive(false);
  trigger->child(1).require<gw::MeshRenderer>().setEnabled(false);
  level::rccCanvas().setActive(false);
  dummyTruck->setActive(false);
  earthMover->setActive(false);
  truck->setActive(true);
  animCam->setActive(true);
  co_await gw::wait(3.0);

  mission::chaseCameraSetting(level::kChaseFar);
  animCam->setActive(false);
  level::rccCanvas().setActive(true);
  scene().destroy(*trigger);
}
