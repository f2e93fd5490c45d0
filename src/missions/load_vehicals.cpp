/*
 * Runs either half of a two-machine loading, chosen by the first flag on each zone. The first zone
 * puts the driller's load on the display truck, enables the earth mover's controller and arms the
 * second zone. The second puts the earth mover's load on, then exchanges the display truck for the
 * drivable one behind a 3 s camera shot. The halves share the display truck, so its child 0 shown
 * by the first zone is still there when the second fires.
 */
#include "missions/load_vehicals.h"

#include "level/game_master.h"
#include "platform/media/renderer.h"

void LoadVehicals::describe(gw::ClassBuilder<LoadVehicals>& c) {
  c.comparesTag("Player");
  c.doc(
       "One of the two zones (tag Player) of a loading step: the first loads the driller and "
       "makes the second machine drivable, the second loads that machine and shows the truck.")
      .modes("every mode (the first zone's chase setting depends on the mode)")
      .player("untouched; the first zone enables earthMover's controller, so it is driven next")
      .ends("the first zone arms secondTrigger; the second sets the far chase camera");
  c.field("dummyTruck", &LoadVehicals::dummyTruck, gw::kRequired,
          "the display truck: children 0 and 1 the loads, 2 and 3 the first zone's two shows");
  // This and the other conditional references are needed in one branch only; using one in the
  // other branch would rely on a reference the scene need not set.
  c.field("truck", &LoadVehicals::truck, gw::when("first is false"),
          "the drivable truck shown at the end");
  c.field("driller", &LoadVehicals::driller, gw::when("first is true"),
          "the machine hidden once it is on the truck");
  c.field("earthMover", &LoadVehicals::earthMover, gw::kRequired,
          "the second machine: made drivable by the first zone, hidden by the second");
  c.needs({"VehicleController"});
  c.field("firstTrigger", &LoadVehicals::firstTrigger, gw::when("first is true"),
          "the first zone, put away when done");
  c.field("secondTrigger", &LoadVehicals::secondTrigger, gw::kRequired,
          "the second zone (child 0 its marker)");
  c.field("animCam", &LoadVehicals::animCam, gw::when("first is false"),
          "the second zone's cut-scene camera");
  c.field("first", &LoadVehicals::first, "true on the first zone");
  c.field("firstMode", &LoadVehicals::firstMode,
          "first zone: true shows dummyTruck's child 3, false its child 2");
}
GW_REGISTER(LoadVehicals)

gw::Task LoadVehicals::Entry(mission::Entrant who) {
  if (!mission::tagFilter(who, "Player")) co_return;
  // Comes before the branch, so both zones stop firing before their 3 s waits.
  mission::disableOwnCollider(*this);
  if (first) {
    // The two alternative loads the first zone shows for a while.
    const std::size_t shownLoad = firstMode ? 3 : 2;
    // The real driller disappears in the same step as its copy on the truck appears, so the two
    // are not seen together.
    driller->setActive(false);
    dummyTruck->child(0).setActive(true);
    dummyTruck->child(shownLoad).setActive(true);
    co_await gw::wait(3.0);

    // The chase camera is set for the earth mover, which is driven next.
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
    // shownLoad was fixed before the wait, so the child hidden here is the one shown 3 s earlier:
    // with firstMode true that is child 3 both times.
    dummyTruck->child(shownLoad).setActive(false);
    level::enableVehicleController(*earthMover, true);
    mission::retireFinished(*firstTrigger);
    // The second zone is armed only after the earth mover can be driven, since that machine is the
    // one to reach it.
    mission::armNextStep(*secondTrigger);
    co_return;
  }
  gameObject().require<gw::MeshRenderer>().setEnabled(false);
  secondTrigger->child(0).setActive(false);
  earthMover->setActive(false);
  // Child 1 is set active on a truck that is hidden on the next line, so its state is kept but not
  // seen from then on.
  dummyTruck->child(1).setActive(true);
  dummyTruck->setActive(false);
  truck->setActive(true);
  animCam->setActive(true);
  co_await gw::wait(3.0);

  mission::chaseCameraSetting(level::kChaseFar);
  animCam->setActive(false);
  mission::retireFinished(*secondTrigger);
}
