/*
 * Swaps the display truck and its load for the drivable truck while a cut-scene camera is shown.
 * All the object switches happen in the entry call, before the 3 s wait; after it the chase camera
 * and the driving canvas come back and the zone object is destroyed.
 */
#include "missions/load_earth_mover.h"

#include "platform/media/renderer.h"
#include "platform/scene.h"

void LoadEarthMover::describe(gw::ClassBuilder<LoadEarthMover>& c) {
  c.comparesTag("Player");
  c.doc(
       "Zone (tag Player) where a machine has driven onto the display truck: the drivable truck "
       "takes its place after a 3 s cut-scene.")
      .modes("every mode")
      .player("untouched (the truck shown becomes drivable by its own controller)")
      .ends("sets the far chase camera, destroys trigger");
  c.field("dummyTruck", &LoadEarthMover::dummyTruck, gw::kRequired, "the display truck, hidden");
  c.field("truck", &LoadEarthMover::truck, gw::kRequired, "the drivable truck shown instead");
  c.field("earthMover", &LoadEarthMover::earthMover, gw::kRequired,
          "the machine on the truck, hidden");
  c.field("animCam", &LoadEarthMover::animCam, gw::kRequired, "the cut-scene camera, shown 3 s");
  c.field("trigger", &LoadEarthMover::trigger, gw::kRequired,
          "the zone object: child 0 hidden, child 1's MeshRenderer off, destroyed at the end");
}
GW_REGISTER(LoadEarthMover)

gw::Task LoadEarthMover::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  // Only the collider is disabled here; the marker and the mesh are hidden through trigger on the
  // next lines.
  mission::disableOwnCollider(*this);
  trigger->child(0).setActive(false);
  trigger->child(1).require<gw::MeshRenderer>().setEnabled(false);
  // The driving canvas stays off for the length of the cut-scene and is turned on again after the
  // wait.
  level::rccCanvas().setActive(false);
  dummyTruck->setActive(false);
  earthMover->setActive(false);
  truck->setActive(true);
  animCam->setActive(true);
  co_await gw::wait(3.0);

  mission::chaseCameraSetting(level::kChaseFar);
  animCam->setActive(false);
  level::rccCanvas().setActive(true);
  // Must stay the last step: trigger is the zone object, so nothing after this may use the
  // component or its fields.
  scene().destroy(*trigger);
}
