// Reading JSON text for the loader, and naming JSON values in its messages.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace gw::loader {

// False, with "invalid JSON: ... line L, column C ..." in error, when the text is not JSON.
bool parseJson(std::string_view text, nlohmann::json& out, std::string& error);
// False when the file cannot be read.
bool readTextFile(const std::filesystem::path& file, std::string& out);

// The text in double quotes, for messages.
std::string quote(std::string_view s);

// "a string", "an array of 4", "the number 2.5": what a value is, for "expected X, got Y".
std::string describeJson(const nlohmann::json& v);

// A path below a folder as scene data writes it ("scenes/road.json", "vehicles/dumper"): relative,
// "/" separated, with no empty, "." or ".." steps. False, and why, otherwise.
bool isSafeRelativePath(std::string_view path, std::string& why);

}  // namespace gw::loader
