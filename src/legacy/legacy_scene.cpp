/*
 * Bodies of the steps the legacy components share. A lookup that cannot succeed ends in a
 * gw::SceneError carrying the missing name, or the list and level, while an unknown control number
 * comes back as nullopt and leaves the decision to the caller.
 */
#include "legacy/legacy_scene.h"

#include <string>

#include "platform/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_error.h"

namespace legacy {

void placeAt(gw::GameObject& object, const gw::GameObject& marker) {
  gw::Transform& t = object.transform();
  t.setPosition(marker.transform().position());
  t.setRotation(marker.transform().rotation());
}

void setDrag(gw::GameObject& vehicle, float drag) {
  vehicle.require<gw::Rigidbody>().setDrag(drag);
}

gw::GameObject& findNamed(gw::Scene& scene, std::string_view name) {
  gw::GameObject* found = nullptr;
  // The walk has no early exit, so the !found test is what keeps the first match; later active
  // objects with the same name are passed over.
  scene.forEachObject([&](gw::GameObject& o) {
    if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
  });
  if (!found) throw gw::SceneError("no active scene object named \"" + std::string(name) + "\"");
  return *found;
}

void throwNoLevelEntry(const char* list, int32_t level) {
  throw gw::SceneError(std::string(list) + " has no entry for level " + std::to_string(level));
}

std::optional<gw::VehicleInputMode> inputModeNamed(int32_t control) {
  switch (control) {
    case 0:
      return gw::VehicleInputMode::TouchButtons;
    case 1:
      return gw::VehicleInputMode::SteeringWheel;
    case 2:
      return gw::VehicleInputMode::Gyro;
    default:
      return std::nullopt;
  }
}

void applyInputMode(gw::VehicleInputMode mode) {
  gw::Runtime::current().service<gw::Vehicles>().setInputMode(mode);
}

}  // namespace legacy
