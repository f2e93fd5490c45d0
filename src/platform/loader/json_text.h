// Reading JSON text for the loader, and naming JSON values in its messages.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace gw::loader {

// Documents nested deeper than this are refused: every reader and printer of them recurses.
inline constexpr std::size_t kMaxJsonDepth = 1000;

// Why a text is not a document the game reads, and the JSON pointer of the value at fault ("" for
// a syntax fault, which the message places by line and column).
struct JsonFault {
  std::string pointer;
  std::string message;
};

// False, with the fault, when the text is not JSON, holds a number beyond a double's range, names
// one key twice in an object, or nests deeper than kMaxJsonDepth. Reads every JSON file a person
// can hand the game (scenes, prefabs, the build list, input scripts) but the preference file,
// which the store reads with its own strict reader (prefs.cpp).
bool parseJson(std::string_view text, nlohmann::json& out, JsonFault& fault);
// False when the file cannot be read.
bool readTextFile(const std::filesystem::path& file, std::string& out);
// Whether the file can be read and holds exactly `text`; compared piece by piece, never read
// whole.
bool fileHolds(const std::filesystem::path& file, std::string_view text);

// A float field's value: false, and why, when the value is not a number or is beyond float range
// (it would become an infinity).
bool toFloat(const nlohmann::json& v, float& out, std::string& why);

// The text in double quotes, for messages.
std::string quote(std::string_view s);

// "a string", "an array of 4", "the number 2.5": what a value is, for "expected X, got Y".
std::string describeJson(const nlohmann::json& v);

// A path below a folder as scene data writes it ("scenes/road.json", "vehicles/dumper"): relative,
// "/" separated, with no empty, "." or ".." steps. False, and why, otherwise.
bool isSafeRelativePath(std::string_view path, std::string& why);

}  // namespace gw::loader
