#include "platform/loader/json_text.h"

#include <fstream>
#include <sstream>

namespace gw::loader {

bool parseJson(std::string_view text, nlohmann::json& out, std::string& error) {
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    // Drop the "[json.exception.parse_error.101] " prefix; keep "parse error at line L, column C".
    std::string_view what = e.what();
    std::size_t cut = what.find("] ");
    error =
        "invalid JSON: " + std::string(cut == std::string_view::npos ? what : what.substr(cut + 2));
    return false;
  }
}

bool readTextFile(const std::filesystem::path& file, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = std::move(text).str();
  return !in.bad();
}

std::string quote(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

std::string describeJson(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "the number " + v.dump();
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array of " + std::to_string(v.size());
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

bool isSafeRelativePath(std::string_view path, std::string& why) {
  if (path.empty()) {
    why = "the name is empty";
    return false;
  }
  if (path.front() == '/') {
    why = "it must be relative";
    return false;
  }
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    why = "it may only use \"/\" between folder names";
    return false;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view step =
        path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (step.empty() || step == "." || step == "..") {
      why = "it may not have empty, \".\" or \"..\" steps";
      return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace gw::loader
