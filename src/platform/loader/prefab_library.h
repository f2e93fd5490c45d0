// The prefabs one load uses: assetsDir/prefabs/<name>.json, each read and described once, with
// prefab cycles found while they are read.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/loader/description.h"
#include "platform/loader/json_path.h"

namespace gw::loader {

// Prefabs placing prefabs this many deep are refused: the shipped ones go three deep.
inline constexpr std::size_t kMaxPrefabDepth = 16;

class PrefabLibrary {
 public:
  PrefabLibrary(LoadRun& run, std::filesystem::path assetsDir);

  // The prefab's description. Null when it cannot be used: the fault goes to `requester` at `at`
  // (an unknown prefab, a cycle, instancing too deep), or once from the prefab file itself (bad
  // JSON). Instancing marks the description's own faults as passed on.
  Template* get(const std::string& name, Template& requester, const JsonPath& at);

 private:
  struct Entry {
    std::unique_ptr<Template> description;
    bool reading = false;
    std::string unusable;  // why every instance fails: the prefab is unknown
  };

  Template* read(const std::string& name, Entry& entry, Template& requester, const JsonPath& at);

  LoadRun& run_;
  std::filesystem::path assetsDir_;
  std::unordered_map<std::string, Entry> cache_;
  std::vector<std::string> reading_;  // the chain of prefabs being read, for cycle messages
};

}  // namespace gw::loader
