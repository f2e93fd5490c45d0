#include "legacy/brake.h"

#include "legacy/legacy_scene.h"
#include "legacy/mainmanu.h"

namespace {
constexpr float kBrakingDrag = 1;
constexpr float kRollingDrag = 0.01f;
}  // namespace

void brake::describe(gw::ClassBuilder<brake>& c) {
  c.field("cars", &brake::cars, gw::kRequired);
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

gw::GameObject& brake::currentCar() const {
  return *legacy::levelEntry(cars, Mainmanu::levelno, "brake.cars");
}
