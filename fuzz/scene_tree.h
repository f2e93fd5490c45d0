// The property the scene and prefab targets hold a loaded scene to: its dump, read back as a
// scene file, loads to the same tree.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace gw::fuzz {

// Aborts when the dump of `scene` does not load back to the same tree (prefabs under assetsDir).
void checkReloadsToTheSameTree(const Scene& scene, const std::filesystem::path& assetsDir);

}  // namespace gw::fuzz
