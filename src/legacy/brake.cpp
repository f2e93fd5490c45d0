/*
 * Turns the press and release of one button into two drag values on a vehicle. Both operations
 * find the vehicle through currentCar; until the first press or release, its drag is left as it
 * was.
 */
#include "legacy/brake.h"

#include "legacy/legacy_scene.h"
#include "legacy/mainmanu.h"

namespace {
constexpr float kBrakingDrag = 1;
constexpr float kRollingDrag = 0.01f;
}  // namespace

void brake::describe(gw::ClassBuilder<brake>& c) {
  c.doc(
       "The handbrake button: brakestart (press) and brakeend (release) set the drag of the "
       "current level's vehicle.")
      .modes("the legacy level scene (Gameplay) only")
      .player(
          "no player in the legacy scenes; the cars entry for the level index gets drag 1 "
          "while held, 0.01 on release")
      .ends("nothing");
  c.field("cars", &brake::cars, gw::kRequired,
          "the vehicle the handbrake acts on, by level index 0 to 9");
  c.needs({"Rigidbody"});
  c.op("brakestart", &brake::brakestart);
  c.op("brakeend", &brake::brakeend);
}
GW_REGISTER(brake)

void brake::brakestart() {
  legacy::setDrag(currentCar(), kBrakingDrag);
}

void brake::brakeend() {
  legacy::setDrag(currentCar(), kRollingDrag);
}

// The index is read on each call, so press and release reach the same vehicle only while
// Mainmanu::levelno stays the same between them.
gw::GameObject& brake::currentCar() const {
  return *legacy::levelEntry(cars, Mainmanu::levelno, "brake.cars");
}
