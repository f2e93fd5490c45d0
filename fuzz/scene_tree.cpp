#include "scene_tree.h"

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/loader/json_text.h"
#include "platform/reflect.h"
#include "platform/scene_dump.h"

namespace gw::fuzz {
namespace {

using nlohmann::json;

// Drops what the dump shows but scene data may not set: code-owned fields, inside records too.
void keepConfigurable(const TypeDesc& type, json& values) {
  for (auto it = values.begin(); it != values.end();) {
    const FieldDesc* f = type.findField(it.key());
    if (!f || !f->configurable()) {
      it = values.erase(it);
      continue;
    }
    const TypeDesc& t = *f->type;
    if (t.kind == Kind::Record && it->is_object()) keepConfigurable(t, *it);
    if (t.kind == Kind::List && t.element->kind == Kind::Record && it->is_array()) {
      for (json& e : *it) {
        if (e.is_object()) keepConfigurable(*t.element, e);
      }
    }
    ++it;
  }
}

void asSceneData(json& entry, const char* keep1, const char* keep2) {
  const ClassInfo* cls = ClassRegistry::find(entry.value("type", ""));
  check(cls != nullptr, "the dump names an unknown class: " + entry.dump());
  json fixed = {{keep1, entry[keep1]}, {keep2, entry[keep2]}};
  entry.erase(keep1);
  entry.erase(keep2);
  keepConfigurable(cls->type, entry);
  entry.update(fixed);
}

void objectAsSceneData(json& o) {
  for (json& c : o["components"])
    asSceneData(c, "type", "enabled");
  for (json& child : o["children"])
    objectAsSceneData(child);
}

// The dump as a tree to compare: Euler angles read back from a rotation may differ in the last
// bit, so rotations are left out.
json tree(const std::string& dump) {
  json j = json::parse(dump);
  j.erase("scene");
  std::vector<json*> todo;
  for (json& o : j["objects"])
    todo.push_back(&o);
  while (!todo.empty()) {
    json* o = todo.back();
    todo.pop_back();
    o->erase("rotation");
    for (json& c : (*o)["children"])
      todo.push_back(&c);
  }
  return j;
}

}  // namespace

void checkReloadsToTheSameTree(const Scene& scene, const std::filesystem::path& assetsDir) {
  std::string first = dumpScene(scene);
  json data = json::parse(first);
  data.erase("scene");
  for (json& a : data["assets"])
    asSceneData(a, "type", "name");
  for (json& o : data["objects"])
    objectAsSceneData(o);
  LoadResult again = SceneLoader(assetsDir).loadText(data.dump(), "dump", scene.name(), -1);
  if (!again.scene) {
    // Prefab instances may hold siblings of one name that their own paths told apart.
    for (const LoadError& e : again.errors) {
      check(e.message.find("ambiguous path") != std::string::npos,
            "the dump does not load back: " + e.toString() + "\n" + first);
    }
    return;
  }
  check(tree(first) == tree(dumpScene(*again.scene)),
        "the dump loads back to another tree:\n" + first + "\n" + dumpScene(*again.scene));
}

}  // namespace gw::fuzz
