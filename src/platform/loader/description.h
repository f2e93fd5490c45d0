// The flat description a scene file is read into before anything is instantiated: objects in
// scene order with parent indices, components with the JSON of their fields, and the scopes that
// say which file (and which prefab instance) each value was written in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/scene_loader.h"

namespace gw::loader {

// A file as instanced: the scene file itself, or one prefab instance of a prefab file. Paths in a
// value resolve through the scope it was written in.
struct Scope {
  static constexpr int32_t kSceneLevel = -1;  // root: paths start at the scene's top level
  static constexpr int32_t kNoObjects = -2;   // root: a prefab's assets, which cannot name objects

  uint32_t file = 0;
  int32_t root = kSceneLevel;                    // flat index of the instance root
  int32_t parent = -1;                           // the scope the instance entry was written in
  const std::string* instancePointer = nullptr;  // pointer of that entry in the parent's file
};

struct FieldValue {
  const FieldDesc* field = nullptr;
  const nlohmann::json* value = nullptr;
  const std::string* base = nullptr;  // pointer of the JSON object holding the field
  uint32_t scope = 0;
};

struct ComponentDesc {
  const ClassInfo* cls = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;
  const std::string* pointer = nullptr;  // of the component's entry
  uint32_t scope = 0;                    // the scope the entry was written in
};

// A name an enclosing file gave an object by an override. The files inside the instance (scopes
// [scopeBegin, scopeEnd)) still know the object by its old name.
struct Rename {
  std::string oldName;
  uint32_t scopeBegin = 0;
  uint32_t scopeEnd = 0;
};

struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position;
  Vec3 rotation;  // Euler degrees
  Vec3 scale = Vec3::one();
  int32_t parent = -1;
  std::vector<int32_t> children;
  std::vector<ComponentDesc> components;
  std::vector<Rename> renames;  // innermost first
};

// A fault found while loading, with the chain of prefab instances it was met through.
struct Issue {
  LoadError error;
  std::vector<std::string> where;  // outermost instance first, "file:/pointer"
};

// One file's objects, flattened; nested prefab instances are copied in.
struct Template {
  uint32_t file = 0;
  std::vector<ObjectDesc> objects;
  std::vector<int32_t> topLevel;
  std::vector<Scope> scopes;  // scopes[0] is the file itself
  std::vector<Issue> issues;
  bool issuesPassedOn = false;  // a prefab's faults are reported with its first instance only
};

struct AssetDecl {
  const ClassInfo* cls = nullptr;
  std::string name;
  std::string sceneName;  // "<prefab>:<name>" for a prefab's, so that two files may share a name
  std::vector<FieldValue> fields;
};

struct FileInfo {
  std::string label;                          // names the file in errors
  std::string prefab;                         // the prefab name; empty for the scene file
  std::shared_ptr<const nlohmann::json> doc;  // shared with later loads of the same text
  std::vector<AssetDecl> assets;
  std::unordered_map<std::string, std::size_t> assetIndex;
  std::vector<uint32_t> palettes;  // files whose assets this file's asset names may also name
};

// A file a load looked for besides the scene's own text, as it found it: what a later load
// compares to know the description it kept still holds.
struct SourceText {
  std::filesystem::path file;
  bool present = false;
  std::string text;
};

// Everything one load reads. Files stay at fixed addresses: descriptions point into their JSON.
struct LoadRun {
  std::filesystem::path assetsDir;  // where the files that values name are looked for
  std::deque<FileInfo> files;
  std::deque<std::string> strings;  // pointers kept for error messages
  std::vector<SourceText> sources;

  const std::string* keep(std::string s) { return &strings.emplace_back(std::move(s)); }
};

}  // namespace gw::loader
