/*
 * Turns a JSON pointer into an object path and, where it enters a component, that component's
 * type. The pointer is first split into unescaped keys, then namedLocation follows them through
 * the document for as long as they lead through objects, adding a name for each. Steps that cannot
 * be followed end the walk, and what was found so far is the answer.
 */
#include "platform/loader/named_location.h"

#include <cstdlib>
#include <vector>

namespace gw::loader {
namespace {

// Undoes pointer escapes: "/a~1b/0" gives "a/b" and "0". A pointer that does not start with "/"
// gives no tokens.
std::vector<std::string> tokensOf(std::string_view pointer) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < pointer.size() && pointer[i] == '/') {
    std::size_t end = pointer.find('/', i + 1);
    if (end == std::string_view::npos) end = pointer.size();
    std::string token;
    for (std::size_t k = i + 1; k < end; ++k) {
      if (pointer[k] == '~' && k + 1 < end) {
        token += pointer[k + 1] == '1' ? '/' : '~';
        ++k;
      } else {
        token += pointer[k];
      }
    }
    tokens.push_back(std::move(token));
    i = end;
  }
  return tokens;
}

// The element of an array at a pointer step, or null.
const nlohmann::json* element(const nlohmann::json& array, const std::string& token) {
  // The digit check refuses signs and spaces, which strtoul would take; a number too large for it
  // becomes its maximum and fails the bounds test.
  if (!array.is_array() || token.empty() || token.find_first_not_of("0123456789") != token.npos)
    return nullptr;
  const std::size_t index = std::strtoul(token.c_str(), nullptr, 10);
  return index < array.size() ? &array[index] : nullptr;
}

// An object's own name wins over its prefab's root name.
std::string nameOf(const nlohmann::json& object, const PrefabRootName& rootName) {
  if (const auto it = object.find("name"); it != object.end() && it->is_string())
    return it->get<std::string>();
  if (const auto it = object.find("prefab"); it != object.end() && it->is_string()) {
    const std::string name = rootName(it->get<std::string>());
    return name.empty() ? "(instance of " + it->get<std::string>() + ")" : name;
  }
  return "(unnamed)";
}

}  // namespace

std::string namedLocation(const nlohmann::json& doc, std::string_view pointer,
                          const PrefabRootName& rootName) {
  const std::vector<std::string> tokens = tokensOf(pointer);
  const nlohmann::json* node = &doc;
  std::string path;
  bool inObject = false;  // a prefab's root is "/"
  for (std::size_t i = 0; i < tokens.size() && node->is_object(); ++i) {
    const auto it = node->find(tokens[i]);
    if (it == node->end()) break;
    const std::string& key = tokens[i];
    // Null unless the following token indexes an existing element.
    const nlohmann::json* next = i + 1 < tokens.size() ? element(*it, tokens[i + 1]) : nullptr;
    if (key == "root" && i == 0) {
      node = &*it;
      inObject = true;
    } else if ((key == "objects" && i == 0) || (key == "children" && inObject)) {
      if (!next) break;
      path += "/" + nameOf(*next, rootName);
      node = next;
      inObject = true;
      // The index was used up with its key, so "/objects/6/children/1" takes two rounds.
      ++i;
    } else if (key == "components" && inObject && next && next->is_object()) {
      const std::string where = path.empty() ? "/" : path;
      const auto type = next->find("type");
      return where + ", " +
             (type != next->end() && type->is_string() ? type->get<std::string>()
                                                       : std::string("(no type)"));
    } else {
      // Field names and other keys name no object; the path stays at the last object reached.
      break;
    }
  }
  if (!inObject) return "";
  return path.empty() ? "/" : path;
}

}  // namespace gw::loader
