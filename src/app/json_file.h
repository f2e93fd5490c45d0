// Reading JSON documents for scripts and walkthroughs, from files and from text.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene_loader.h"

namespace gw {

// The document, or nothing with one error when the file cannot be read or is not a document the
// game reads (not JSON, a number beyond a double, nested too deep): the loader's own reader.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           std::vector<LoadError>& errors);
// The same for text; `label` names it in the error.
std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& label,
                                            std::vector<LoadError>& errors);

}  // namespace gw
