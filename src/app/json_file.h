// Reading a JSON document from a file for scripts and walkthroughs.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/scene_loader.h"

namespace gw {

// The document, or nothing with one error for the whole file when it cannot be read or is not
// valid JSON.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           std::vector<LoadError>& errors);

}  // namespace gw
