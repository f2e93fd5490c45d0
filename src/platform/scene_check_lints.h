// The lints check-scenes runs over a scene that loaded without faults: mistakes that load fine
// and are found only by playing, far from their cause. Each names the scene object by its path.
//   - a tag that no registered class compares ("Completed" for "Complete")
//   - two siblings of one name: a path reaches only the first
//   - an object that the code activates (a level's root) left active in the file
//   - a reference to an object that lacks a component the code takes from it
//   - a collider tagged "Player" inside a zone that listens for that tag and is armed when its
//     level starts
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace gw {

// `file` names the scene file in the faults.
std::vector<LoadError> lintScene(const Scene& scene, const std::string& file);

}  // namespace gw
