/*
 * Reads a file into a string and hands it to the text parser with the file's path as label, so a
 * syntax error is reported under that path. Errors are appended to the caller's list, and entries
 * already there stay.
 */
#include "app/json_file.h"

#include <system_error>

#include "app/input_script.h"
#include "platform/loader/json_text.h"

namespace gw {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           std::vector<LoadError>& errors) {
  // A folder opens as a stream on Linux and fails only when read, with an exception.
  std::error_code ec;
  // The overload with an error code does not throw: a missing path gives false here and goes on to
  // the read below.
  if (std::filesystem::is_directory(file, ec)) {
    errors.push_back(script::makeError(file.string(), "", "is a folder, not a file"));
    return std::nullopt;
  }
  std::string text;
  if (!loader::readTextFile(file, text)) {
    errors.push_back(script::makeError(file.string(), "", "cannot read the file"));
    return std::nullopt;
  }
  return parseJsonText(text, file.string(), errors);
}

std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& label,
                                            std::vector<LoadError>& errors) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back(script::makeError(label, "", std::string("not valid JSON: ") + e.what()));
    return std::nullopt;
  }
}

}  // namespace gw
