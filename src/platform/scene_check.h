// Checks every scene file and walkthrough under an assets folder, for `groundworks check-scenes`:
// each scenes/*.json loads without faults and leaves no required reference of a placed component
// unset, the build list (scenes/build.json) is well formed and names files that exist, and each
// walkthroughs/*.json is JSON and passes the caller's check. Prefab files are checked where scenes
// place them, since a prefab may leave references into the level to the instance.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/scene_loader.h"

namespace gw {

// Checks one walkthrough's steps; the app plugs in the validator of its step format.
using WalkthroughCheck =
    std::function<std::vector<LoadError>(const std::filesystem::path&, const nlohmann::json&)>;

// Every fault found; empty when all is well. Without a walkthrough check, walkthroughs are only
// checked to be JSON.
std::vector<LoadError> checkScenes(const std::filesystem::path& assetsDir,
                                   const WalkthroughCheck& checkWalkthrough = {});

}  // namespace gw
