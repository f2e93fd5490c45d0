/*
 * Turns the parsed JSON of one scene or prefab into a Template whose objects refer to each other
 * by index. readScene and readPrefab dispatch the top-level keys; readObject and readChildren
 * recurse through plain objects, while readInstance fetches a prefab's description, copies it in
 * with copyIn and lays the instance's changes over the copy. Field values are stored as pointers
 * into the JSON with a scope index, so the documents must outlive the description. A bad entry
 * adds an issue and reading goes on with the next. scopePrefabAssets runs last, on the scene's
 * description.
 */
#include "platform/loader/template_reader.h"

#include <utility>
#include <vector>

#include "platform/loader/json_text.h"
#include "platform/loader/path_index.h"
#include "platform/loader/prefab_library.h"

namespace gw::loader {
namespace {

using nlohmann::json;

const std::string kDocument;  // the pointer of a whole file

std::string fieldList(const ClassInfo& cls) {
  std::string names;
  for (const FieldDesc& f : cls.type.fields) {
    if (!f.configurable()) continue;
    names += names.empty() ? "" : ", ";
    names += f.name;
  }
  return names.empty() ? "it has no fields scene data sets" : "its fields: " + names;
}

}  // namespace

// file_ refers to an element of run.files for the reader's whole life, so adding files meanwhile
// must not move the elements.
TemplateReader::TemplateReader(LoadRun& run, PrefabLibrary& prefabs, Template& out)
    : run_(run), prefabs_(prefabs), t_(out), file_(run.files[out.file]) {}

// The issue starts with no places of instancing; passOnIssues puts one at the front for each file
// it is handed up to.
void TemplateReader::fault(const JsonPath& at, std::string message) {
  t_.issues.push_back(Issue{LoadError{file_.label, at.str(), std::move(message), {}}, {}});
}

bool TemplateReader::expectObject(const json& v, const JsonPath& at) {
  if (v.is_object()) return true;
  fault(at, "wrong kind: expected an object, got " + describeJson(v));
  return false;
}

bool TemplateReader::expectArray(const json& v, const JsonPath& at) {
  if (v.is_array()) return true;
  fault(at, "wrong kind: expected an array, got " + describeJson(v));
  return false;
}

bool TemplateReader::readBool(const json& v, const JsonPath& at, bool& out) {
  if (!v.is_boolean()) {
    fault(at, "wrong kind: expected true or false, got " + describeJson(v));
    return false;
  }
  out = v.get<bool>();
  return true;
}

// On the wrong kind, out keeps what it had, so a caller that ignores the result, such as
// readObjectKey for a tag, leaves the earlier or inherited value standing.
bool TemplateReader::readString(const json& v, const JsonPath& at, std::string& out) {
  if (!v.is_string()) {
    fault(at, "wrong kind: expected a string, got " + describeJson(v));
    return false;
  }
  out = v.get_ref<const std::string&>();
  return true;
}

bool TemplateReader::readVector(const json& v, const JsonPath& at, Vec3& out) {
  if (!v.is_array() || v.size() != 3) {
    fault(at, "wrong kind: expected a vector [x, y, z], got " + describeJson(v));
    return false;
  }
  // All three numbers are tried so that each bad one is reported at its own index; out changes
  // only when all are good, never in part.
  bool ok = true;
  float f[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    std::string why;
    if (!toFloat(v[i], f[i], why)) {
      fault(JsonPath(at, i), why);
      ok = false;
    }
  }
  if (ok) out = Vec3(f[0], f[1], f[2]);
  return ok;
}

void TemplateReader::readScene(const json& doc) {
  JsonPath at(kDocument);
  if (!expectObject(doc, at)) return;
  bool sawObjects = false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    JsonPath kp(at, it.key());
    if (it.key() == "assets") {
      readAssets(it.value(), kp);
    } else if (it.key() == "palettes") {
      readPalettes(it.value(), kp);
    } else if (it.key() == "objects") {
      // Set before the kind is checked: an "objects" of the wrong kind gets that one fault and not
      // a second one for being missing.
      sawObjects = true;
      if (!expectArray(it.value(), kp)) continue;
      for (std::size_t i = 0; i < it.value().size(); ++i) {
        readObject(it.value()[i], JsonPath(kp, i), -1);
      }
    } else {
      fault(kp, "unknown key " + quote(it.key()) +
                    ": a scene file has \"assets\", \"palettes\" and \"objects\"");
    }
  }
  if (!sawObjects) fault(at, "missing \"objects\"");
}

void TemplateReader::readPrefab(const json& doc) {
  JsonPath at(kDocument);
  if (!expectObject(doc, at)) return;
  bool sawRoot = false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    JsonPath kp(at, it.key());
    if (it.key() == "assets") {
      readAssets(it.value(), kp);
    } else if (it.key() == "palettes") {
      readPalettes(it.value(), kp);
    } else if (it.key() == "root") {
      sawRoot = true;
      // In a description that starts empty the root lands at index 0; copyIn relies on this when
      // it takes objectOffset as the root's new index.
      readObject(it.value(), kp, -1);
    } else {
      fault(kp, "unknown key " + quote(it.key()) +
                    ": a prefab file has \"assets\", \"palettes\" and \"root\"");
    }
  }
  if (!sawRoot) fault(at, "missing \"root\"");
}

void TemplateReader::readAssets(const json& list, const JsonPath& at) {
  if (!expectArray(list, at)) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    JsonPath ep(at, i);
    if (!expectObject(entry, ep)) continue;
    auto type = entry.find("type");
    if (type == entry.end()) {
      fault(ep, "missing \"type\"");
      continue;
    }
    JsonPath tp(ep, "type");
    std::string typeName;
    if (!readString(*type, tp, typeName)) continue;
    const ClassInfo* cls = ClassRegistry::find(typeName);
    if (!cls) {
      fault(tp, "unknown asset type " + quote(typeName));
      continue;
    }
    if (cls->category != ClassInfo::Category::Asset) {
      fault(tp, typeName + " is not an asset class");
      continue;
    }
    if (!cls->createAsset) {
      fault(tp, typeName + " cannot be created: it is abstract");
      continue;
    }
    auto name = entry.find("name");
    if (name == entry.end()) {
      fault(ep, "missing \"name\"");
      continue;
    }
    JsonPath np(ep, "name");
    AssetDecl decl;
    decl.cls = cls;
    if (!readString(*name, np, decl.name)) continue;
    // Names are unique within one file only; the first declaration wins and a later one is dropped
    // before its fields are read.
    if (file_.assetIndex.contains(decl.name)) {
      fault(np, "duplicate asset name " + quote(decl.name));
      continue;
    }
    const std::string* base = run_.keep(ep.str());
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() == "type" || it.key() == "name") continue;
      readFieldValue(*cls, it.key(), it.value(), JsonPath(ep, it.key()), base, decl.fields);
    }
    // An asset wood in the file of prefab crate becomes crate:wood, while in the scene file it
    // stays wood, so both files may declare the name.
    decl.sceneName = file_.prefab.empty() ? decl.name : file_.prefab + ":" + decl.name;
    // The index is the size before the push, so these two lines must keep their order.
    file_.assetIndex.emplace(decl.name, file_.assets.size());
    file_.assets.push_back(std::move(decl));
  }
}

void TemplateReader::readPalettes(const json& list, const JsonPath& at) {
  if (!expectArray(list, at)) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    JsonPath ep(at, i);
    std::string name;
    if (!readString(list[i], ep, name)) continue;
    Template* palette = prefabs_.get(name, t_, ep);
    if (!palette) continue;
    // A palette is never instanced: its own faults are told through the first file naming it.
    passOnIssues(*palette, run_.keep(ep.str()));
    // Only the file's index is recorded, in list order; none of the palette's objects enter this
    // description.
    file_.palettes.push_back(palette->file);
  }
}

// Checks that the field exists and may be set, then stores the address of v without looking at its
// kind. Scope 0 stands for this description's own file; copyIn shifts it when the description is
// copied into another one.
void TemplateReader::readFieldValue(const ClassInfo& cls, const std::string& key, const json& v,
                                    const JsonPath& at, const std::string* base,
                                    std::vector<FieldValue>& out) {
  const FieldDesc* f = cls.type.findField(key);
  if (!f) {
    fault(at, "unknown field " + quote(key) + " on " + cls.name + " (" + fieldList(cls) + ")");
    return;
  }
  if (!f->configurable()) {
    fault(at, cls.name + "." + key + " is set by code, not by scene data");
    return;
  }
  // An override replaces the prefab's value of the field.
  for (FieldValue& existing : out) {
    if (existing.field == f) {
      // The scope goes back to 0 with the value: the new one was written in this file, whereas the
      // replaced one may carry the scope of a prefab copied in.
      existing = FieldValue{f, &v, base, 0};
      return;
    }
  }
  out.push_back(FieldValue{f, &v, base, 0});
}

// The parent must already be in t_.objects, so its index is below its children's. Callers pass
// indices around and fetch the object anew, since a reference may not survive the growth of
// t_.objects.
int32_t TemplateReader::addObject(int32_t parent) {
  auto index = static_cast<int32_t>(t_.objects.size());
  t_.objects.emplace_back().parent = parent;
  if (parent < 0) {
    t_.topLevel.push_back(index);
  } else {
    t_.objects[static_cast<std::size_t>(parent)].children.push_back(index);
  }
  return index;
}

bool TemplateReader::readObjectKey(const std::string& key, const json& v, const JsonPath& at,
                                   int32_t object, uint32_t renameBegin, uint32_t renameEnd) {
  ObjectDesc& o = t_.objects[static_cast<std::size_t>(object)];
  if (key == "name") {
    std::string name;
    if (readString(v, at, name)) {
      // The old name is stored with the half-open range of scopes the instance brought. Renaming
      // door to gate over scopes 2 to 4 stores door, 2, 4. Plain objects pass 0 and 0, an empty
      // range, so naming them records nothing.
      if (renameBegin < renameEnd && name != o.name) {
        o.renames.push_back(Rename{o.name, renameBegin, renameEnd});
      }
      o.name = std::move(name);
    }
  } else if (key == "tag") {
    readString(v, at, o.tag);
  } else if (key == "active") {
    readBool(v, at, o.active);
  } else if (key == "position") {
    readVector(v, at, o.position);
  } else if (key == "rotation") {
    readVector(v, at, o.rotation);
  } else if (key == "scale") {
    readVector(v, at, o.scale);
  } else {
    return false;
  }
  return true;
}

void TemplateReader::readObject(const json& j, const JsonPath& at, int32_t parent) {
  if (!expectObject(j, at)) return;
  // An instance can take its name from the prefab, so the demand for a name at the end applies to
  // plain objects alone.
  if (j.contains("prefab")) {
    readInstance(j, at, parent);
    return;
  }
  // Added before any key is read because children need self as their parent, and nlohmann's json
  // iterates keys in sorted order, with "children" ahead of "components" and "name".
  int32_t self = addObject(parent);
  for (auto it = j.begin(); it != j.end(); ++it) {
    JsonPath kp(at, it.key());
    if (it.key() == "components") {
      readComponents(it.value(), kp, self);
    } else if (it.key() == "children") {
      readChildren(it.value(), kp, self);
    } else if (!readObjectKey(it.key(), it.value(), kp, self, 0, 0)) {
      fault(kp, "unknown key " + quote(it.key()) +
                    " on an object (it takes name, tag, active, position, rotation, scale, "
                    "components, children, or prefab for an instance)");
    }
  }
  if (!j.contains("name")) fault(at, "missing \"name\"");
}

// Reports one fault at most and then returns null; the caller skips the whole entry, as there is
// no class to check its fields against.
const ClassInfo* TemplateReader::componentClass(const json& entry, const JsonPath& at) {
  auto type = entry.find("type");
  if (type == entry.end()) {
    fault(at, "missing \"type\"");
    return nullptr;
  }
  JsonPath tp(at, "type");
  std::string name;
  if (!readString(*type, tp, name)) return nullptr;
  const ClassInfo* cls = ClassRegistry::find(name);
  if (!cls) {
    fault(tp, "unknown component type " + quote(name));
  } else if (cls->category != ClassInfo::Category::Component) {
    fault(tp, name + " is not a component class");
  } else if (!cls->createComponent) {
    fault(tp, name + " cannot be created: it is abstract");
  } else {
    return cls;
  }
  return nullptr;
}

// Also reads the extra components of an instance, which go after those copied from the prefab. One
// of a class already present is added beside it, not merged.
void TemplateReader::readComponents(const json& list, const JsonPath& at, int32_t object) {
  if (!expectArray(list, at)) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    JsonPath ep(at, i);
    if (!expectObject(entry, ep)) continue;
    const ClassInfo* cls = componentClass(entry, ep);
    if (!cls) continue;
    ComponentDesc d;
    d.cls = cls;
    const std::string* base = run_.keep(ep.str());
    d.pointer = base;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      JsonPath kp(ep, it.key());
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        readBool(it.value(), kp, d.enabled);
      } else {
        readFieldValue(*cls, it.key(), it.value(), kp, base, d.fields);
      }
    }
    t_.objects[static_cast<std::size_t>(object)].components.push_back(std::move(d));
  }
}

void TemplateReader::readChildren(const json& list, const JsonPath& at, int32_t parent) {
  if (!expectArray(list, at)) return;
  // Each nested list of children counts one: 256 of them may be open at once and the next is
  // refused. Objects brought in by copyIn do not count, since they are copied in a loop.
  if (depth_ == kMaxDepth) {
    fault(at, "objects nested more than " + std::to_string(kMaxDepth) + " levels deep");
    return;
  }
  ++depth_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    readObject(list[i], JsonPath(at, i), parent);
  }
  --depth_;
}

// Appends copies of the prefab's scopes and objects, shifting the indices inside them by the sizes
// t_ had before. With 5 objects and 2 scopes present, the prefab's root 0 becomes 5, its object 1
// becomes 6, and a value of scope 0 gets scope 2. The prefab's own indices stay as they are, ready
// for the next instance.
int32_t TemplateReader::copyIn(Template& prefab, int32_t parent,
                               const std::string* instancePointer) {
  auto objectOffset = static_cast<int32_t>(t_.objects.size());
  auto scopeOffset = static_cast<uint32_t>(t_.scopes.size());
  for (std::size_t k = 0; k < prefab.scopes.size(); ++k) {
    Scope s = prefab.scopes[k];
    if (s.root >= 0) s.root += objectOffset;
    // The prefab's first scope is its own file's, so it hangs under scope 0, the file placing the
    // instance. Later scopes belong to prefabs nested inside and keep their parents, shifted.
    if (k == 0) {
      s.parent = 0;
      s.instancePointer = instancePointer;
    } else {
      s.parent += static_cast<int32_t>(scopeOffset);
    }
    t_.scopes.push_back(s);
  }
  for (const ObjectDesc& src : prefab.objects) {
    ObjectDesc& o = t_.objects.emplace_back(src);
    // An object without a parent inside the prefab is its root; it takes the given parent, which
    // is -1 at the top level.
    o.parent = o.parent < 0 ? parent : o.parent + objectOffset;
    for (int32_t& c : o.children)
      c += objectOffset;
    for (ComponentDesc& c : o.components) {
      c.scope += scopeOffset;
      for (FieldValue& f : c.fields)
        f.scope += scopeOffset;
    }
    // Renames made while the prefab was read use its own scope numbers, so their ranges move with
    // the scopes.
    for (Rename& r : o.renames) {
      r.scopeBegin += scopeOffset;
      r.scopeEnd += scopeOffset;
    }
  }
  if (parent < 0) {
    t_.topLevel.push_back(objectOffset);
  } else {
    t_.objects[static_cast<std::size_t>(parent)].children.push_back(objectOffset);
  }
  passOnIssues(prefab, instancePointer);
  return objectOffset;
}

// The flag makes a prefab's faults appear once, however many instances it has. Each new place goes
// in front, so the outermost comes first: for a crate in a room in a scene, the room's place in
// the scene, then the crate's in the room. Issues are copied, leaving the prefab's list intact.
void TemplateReader::passOnIssues(Template& prefab, const std::string* instancePointer) {
  if (prefab.issuesPassedOn) return;
  prefab.issuesPassedOn = true;
  for (Issue issue : prefab.issues) {
    issue.where.insert(issue.where.begin(), file_.label + ":" + *instancePointer);
    t_.issues.push_back(std::move(issue));
  }
}

void TemplateReader::readInstance(const json& j, const JsonPath& at, int32_t parent) {
  JsonPath pp(at, "prefab");
  std::string name;
  if (!readString(j.at("prefab"), pp, name)) return;
  const std::string* where = run_.keep(at.str());
  Template* prefab = prefabs_.get(name, t_, pp);
  bool usable = prefab && !prefab->objects.empty();
  auto scopeBegin = static_cast<uint32_t>(t_.scopes.size());
  int32_t root;
  if (usable) {
    root = copyIn(*prefab, parent, where);
  } else {
    // A prefab without a usable root still has its faults told; a stand-in keeps the
    // instance's name and extra children, so their faults show too.
    if (prefab) passOnIssues(*prefab, where);
    root = addObject(parent);
    // The name props/crate gives crate. Without a slash rfind returns npos, and adding 1 wraps to
    // 0, so the whole name is used.
    t_.objects[static_cast<std::size_t>(root)].name = name.substr(name.rfind('/') + 1);
  }
  auto scopeEnd = static_cast<uint32_t>(t_.scopes.size());

  // Keys are only gathered in this loop, because the order they are applied in matters and the
  // JSON's own order does not provide it: overrides first, then the instance's own keys,
  // components and children.
  std::vector<std::pair<const std::string*, const json*>> objectKeys;
  const json* overrides = nullptr;
  const json* components = nullptr;
  const json* children = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "prefab") continue;
    if (key == "override") {
      overrides = &it.value();
    } else if (key == "components") {
      components = &it.value();
    } else if (key == "children") {
      children = &it.value();
    } else if (key == "name" || key == "tag" || key == "active" || key == "position" ||
               key == "rotation" || key == "scale") {
      objectKeys.emplace_back(&key, &it.value());
    } else {
      fault(JsonPath(at, key), "unknown key " + quote(key) +
                                   " on a prefab instance (it takes prefab, name, tag, active, "
                                   "position, rotation, scale, override, components, children)");
    }
  }
  if (overrides && usable) {
    readOverrides(*overrides, JsonPath(at, "override"), root, scopeBegin, scopeEnd);
  }
  // The instance's own keys win over an override of its root.
  for (auto [key, value] : objectKeys) {
    readObjectKey(*key, *value, JsonPath(at, *key), root, scopeBegin, scopeEnd);
  }
  // Read after the overrides, so an override reaches what the prefab brought and not the
  // components or children this instance adds.
  if (components) readComponents(*components, JsonPath(at, "components"), root);
  if (children) readChildren(*children, JsonPath(at, "children"), root);
}

void TemplateReader::readOverrides(const json& j, const JsonPath& at, int32_t root,
                                   uint32_t scopeBegin, uint32_t scopeEnd) {
  if (!expectObject(j, at)) return;
  // Every target is found before any patch renames an object.
  struct Target {
    int32_t object;
    const std::string* key;
    const json* patch;
  };
  std::vector<Target> targets;
  PathIndex paths(t_);
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string error;
    int32_t object = paths.inside(root, it.key(), error);
    if (object < 0) {
      fault(JsonPath(at, it.key()), error);
    } else {
      targets.push_back(Target{object, &it.key(), &it.value()});
    }
  }
  // Patches change objects in place and add none, so the indices found above still hold.
  for (const Target& t : targets) {
    readPatch(*t.patch, JsonPath(at, *t.key), t.object, scopeBegin, scopeEnd);
  }
}

void TemplateReader::readPatch(const json& patch, const JsonPath& at, int32_t object,
                               uint32_t scopeBegin, uint32_t scopeEnd) {
  if (!expectObject(patch, at)) return;
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    JsonPath kp(at, it.key());
    if (it.key() != "components") {
      if (!readObjectKey(it.key(), it.value(), kp, object, scopeBegin, scopeEnd)) {
        fault(kp, "unknown key " + quote(it.key()) +
                      " in an override (it takes name, tag, active, position, rotation, scale, "
                      "components)");
      }
      continue;
    }
    if (!expectObject(it.value(), kp)) continue;
    for (auto c = it.value().begin(); c != it.value().end(); ++c) {
      JsonPath cp(kp, c.key());
      ComponentDesc* target = nullptr;
      // If the object has several components of this class, the first one takes the patch.
      for (ComponentDesc& d : t_.objects[static_cast<std::size_t>(object)].components) {
        if (d.cls->name == c.key()) {
          target = &d;
          break;
        }
      }
      if (target) {
        readComponentPatch(c.value(), cp, *target);
      } else if (ClassRegistry::find(c.key())) {
        fault(cp, "no " + c.key() +
                      " on this object of the prefab: an override changes only "
                      "components the prefab has");
      } else {
        fault(cp, "unknown component type " + quote(c.key()));
      }
    }
  }
}

void TemplateReader::readComponentPatch(const json& fields, const JsonPath& at, ComponentDesc& c) {
  if (!expectObject(fields, at)) return;
  // Patched values get the patch's own place as their base, while fields it does not mention keep
  // the base and scope they were copied with.
  const std::string* base = run_.keep(at.str());
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    JsonPath kp(at, it.key());
    if (it.key() == "enabled") {
      readBool(it.value(), kp, c.enabled);
    } else {
      readFieldValue(*c.cls, it.key(), it.value(), kp, base, c.fields);
    }
  }
}

// Asset fields are read with scope 0, which in the scene's table means the scene file, so each
// prefab file's assets must be pointed at a scope naming their own file. With 4 scopes and files 0
// to 2, file 0 being the scene, files 1 and 2 get scopes 4 and 5. A file added to the run
// afterwards would be left out.
void scopePrefabAssets(LoadRun& run, Template& scene) {
  for (std::size_t file = 0; file < run.files.size(); ++file) {
    if (file == scene.file) continue;
    auto scope = static_cast<uint32_t>(scene.scopes.size());
    scene.scopes.push_back(Scope{static_cast<uint32_t>(file), Scope::kNoObjects, -1, nullptr});
    for (AssetDecl& d : run.files[file].assets) {
      for (FieldValue& v : d.fields)
        v.scope = scope;
    }
  }
}

}  // namespace gw::loader
