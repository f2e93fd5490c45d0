#include "app/json_file.h"

#include <fstream>

#include "app/input_script.h"

namespace gw {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                           std::vector<LoadError>& errors) {
  std::ifstream in(file);
  if (!in) {
    errors.push_back(script::makeError(file.string(), "", "cannot read the file"));
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back(
        script::makeError(file.string(), "", std::string("not valid JSON: ") + e.what()));
    return std::nullopt;
  }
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
