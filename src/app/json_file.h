// Reading JSON documents for scripts and walkthroughs, from files and from text.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene_loader.h"

namespace gw {

// The document, or nothing with one error for the whole file when it cannot be read or is not
// valid JSON.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           std::vector<LoadError>& errors);
// The same for text; `label` names it in the error.
std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& label,
                                            std::vector<LoadError>& errors);

}  // namespace gw
