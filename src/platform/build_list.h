// The build list, assets/scenes/build.json: {"scenes": [{"name": "Splash", "file":
// "scenes/splash.json"}, ...]}, in build-index order. The runtime and check-scenes read it through
// this one reader, so a list that check-scenes passes is exactly a list the game accepts: names
// unique, and each file a scene file of the scenes folder (not the build list itself, a prefab or a
// walkthrough), named relative to the assets folder.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/scene_loader.h"
#include "platform/scene_manager.h"

namespace gw {

struct BuildListRead {
  std::vector<BuildEntry> entries;  // only when there are no errors
  std::vector<LoadError> errors;    // one per fault, each naming the file and the bad value
};

BuildListRead readBuildList(const std::filesystem::path& assetsDir,
                            const std::filesystem::path& file);

}  // namespace gw
