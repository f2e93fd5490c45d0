#include "app/json_file.h"

#include <system_error>

#include "app/input_script.h"
#include "platform/loader/json_text.h"

namespace gw {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           std::vector<LoadError>& errors) {
  // A folder opens as a stream on Linux and fails only when read, with an exception.
  std::error_code ec;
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
  nlohmann::json doc;
  loader::JsonFault fault;
  if (!loader::parseJson(text, doc, fault)) {
    errors.push_back(script::makeError(label, fault.pointer, fault.message));
    return std::nullopt;
  }
  return doc;
}

}  // namespace gw
