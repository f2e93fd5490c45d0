// The first loading phase: reads a scene or prefab file's JSON into a flat description, copying
// prefab instances in with their overrides. Every fault is collected; nothing is instantiated.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/loader/description.h"
#include "platform/loader/json_path.h"

namespace gw::loader {

class PrefabLibrary;

class TemplateReader {
 public:
  // `out` is the description of file out.file; its scopes[0] already names that file.
  TemplateReader(LoadRun& run, PrefabLibrary& prefabs, Template& out);

  // {"assets": [...], "palettes": [...], "objects": [...]}
  void readScene(const nlohmann::json& doc);
  // {"assets": [...], "palettes": [...], "root": {...}}
  void readPrefab(const nlohmann::json& doc);

 private:
  void readAssets(const nlohmann::json& list, const JsonPath& at);
  void readPalettes(const nlohmann::json& list, const JsonPath& at);
  void readObject(const nlohmann::json& j, const JsonPath& at, int32_t parent);
  void readInstance(const nlohmann::json& j, const JsonPath& at, int32_t parent);
  void readComponents(const nlohmann::json& list, const JsonPath& at, int32_t object);
  void readChildren(const nlohmann::json& list, const JsonPath& at, int32_t parent);
  // One of name/tag/active/position/rotation/scale; false for other keys.
  bool readObjectKey(const std::string& key, const nlohmann::json& v, const JsonPath& at,
                     int32_t object, uint32_t renameBegin, uint32_t renameEnd);
  void readFieldValue(const ClassInfo& cls, const std::string& key, const nlohmann::json& v,
                      const JsonPath& at, const std::string* base, std::vector<FieldValue>& out);
  void readOverrides(const nlohmann::json& j, const JsonPath& at, int32_t root, uint32_t scopeBegin,
                     uint32_t scopeEnd);
  void readPatch(const nlohmann::json& patch, const JsonPath& at, int32_t object,
                 uint32_t scopeBegin, uint32_t scopeEnd);
  void readComponentPatch(const nlohmann::json& fields, const JsonPath& at, ComponentDesc& c);

  int32_t addObject(int32_t parent);
  int32_t copyIn(Template& prefab, int32_t parent, const std::string* instancePointer);
  // The prefab's own faults, with the first instance they are met through.
  void passOnIssues(Template& prefab, const std::string* instancePointer);
  const ClassInfo* componentClass(const nlohmann::json& entry, const JsonPath& at);

  bool expectObject(const nlohmann::json& v, const JsonPath& at);
  bool expectArray(const nlohmann::json& v, const JsonPath& at);
  bool readBool(const nlohmann::json& v, const JsonPath& at, bool& out);
  bool readString(const nlohmann::json& v, const JsonPath& at, std::string& out);
  bool readVector(const nlohmann::json& v, const JsonPath& at, Vec3& out);
  void fault(const JsonPath& at, std::string message);

  // Deeper object trees are refused rather than read by ever deeper recursion.
  static constexpr int kMaxDepth = 256;

  LoadRun& run_;
  PrefabLibrary& prefabs_;
  Template& t_;
  FileInfo& file_;
  int depth_ = 0;
};

// Once the scene file and every prefab it uses are read: each prefab file's assets get a scope of
// their own, with no objects, since one asset serves all the prefab's instances.
void scopePrefabAssets(LoadRun& run, Template& scene);

}  // namespace gw::loader
