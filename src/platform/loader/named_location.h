// Where a JSON pointer of a scene or prefab file leads, by the names an author gave: the object
// path ("/Levels/Level3/PickPlace", paths in a prefab file start at its root) and the component
// type the pointer goes into, so a fault at /objects/6/children/1/components/2 says where to look.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace gw::loader {

// The name a prefab gives its root, for an instance that keeps it; "" when not known.
using PrefabRootName = std::function<std::string(const std::string& prefab)>;

// "" when the pointer leads through no object; "/Levels/Level3/PickPlace, ConcretePick" when it
// goes into a component.
std::string namedLocation(const nlohmann::json& doc, std::string_view pointer,
                          const PrefabRootName& rootName);

}  // namespace gw::loader
