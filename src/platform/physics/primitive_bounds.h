// The local bounds of the runtime's primitive meshes by name, shared by mesh colliders and
// anything else that needs a primitive's size.
#pragma once

#include <optional>
#include <string_view>

#include "platform/physics/geometry.h"

namespace gw {

// box and cube: unit cube; cylinder and capsule: 1 x 2 x 1; sphere: 1 x 1 x 1; plane: 10 x 0 x 10;
// quad: 1 x 1 x 0. All centred on the origin. nullopt for any other name.
std::optional<Bounds> findPrimitiveMeshBounds(std::string_view name);
// As above; throws SceneError naming the valid names for an unknown one.
Bounds primitiveMeshBounds(std::string_view name);

}  // namespace gw
