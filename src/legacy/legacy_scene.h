// The few runtime steps the legacy components share: placing at a pose marker, a vehicle's drag,
// a scene object looked up by its name, the entry of a per-level list, and the vehicle input mode
// a "control" value names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/vehicles/vehicles.h"

namespace gw {
class GameObject;
class Scene;
}  // namespace gw

namespace legacy {

// Position first, then rotation, both the marker's.
void placeAt(gw::GameObject& object, const gw::GameObject& marker);

// The drag of the object's rigid body; a scene error when it has none.
void setDrag(gw::GameObject& vehicle, float drag);

// The first active scene object with this exact name, in scene order; a scene error when none.
gw::GameObject& findNamed(gw::Scene& scene, std::string_view name);

[[noreturn]] void throwNoLevelEntry(const char* list, int32_t level);

// The entry of a per-level list (one entry per level index) for the level; a scene error naming
// the list when it has no such entry.
template <class List>
auto& levelEntry(List& list, int32_t level, const char* listName) {
  if (level < 0 || static_cast<std::size_t>(level) >= list.size())
    throwNoLevelEntry(listName, level);
  return list[static_cast<std::size_t>(level)];
}

// 0 touch buttons, 1 steering wheel, 2 gyro; nullopt for any other value.
std::optional<gw::VehicleInputMode> inputModeNamed(int32_t control);

// Applies the mode at once; the stored "control" is the caller's to write.
void applyInputMode(gw::VehicleInputMode mode);

}  // namespace legacy
