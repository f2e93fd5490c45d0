// A readable dump of a scene for debugging: every object, component and reflected field value in
// the shape of a scene file (references as paths, components as "path:Class", assets by name),
// driven by the same class descriptions the loader uses. Code-owned fields are included.
#pragma once

#include <string>

#include "platform/scene.h"

namespace gw {

std::string dumpScene(const Scene& scene);

}  // namespace gw
