// Object paths over a flat description. A path must name one object: a step that matches two
// siblings is an ambiguous path. Each file sees the names it and the prefabs inside it gave, not
// the renames of an enclosing file, so a prefab's own paths survive an instance's overrides.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/loader/description.h"

namespace gw::loader {

class PathIndex {
 public:
  explicit PathIndex(const Template& t) : t_(t) {}

  // A reference written in `scope`: "/A/B" from the scene's top level, or inside a prefab from
  // its instance root ("/" is the root itself). -1 and a message when no single object matches.
  int32_t reference(std::string_view path, uint32_t scope, std::string& error) const;
  // An override's path inside the instance at `root` by the current names: "." or "Body/Bucket".
  int32_t inside(int32_t root, std::string_view path, std::string& error) const;

  // From now on the description does not change: wide nodes get name maps.
  void freeze();

 private:
  // A wide node's children by their current names, and the scopes that see some of them by an
  // older name (sorted, disjoint [begin, end) ranges): those scopes scan instead.
  struct ChildMap {
    std::unordered_map<std::string_view, int32_t> byName;  // kAmbiguous for duplicates
    std::vector<std::pair<uint32_t, uint32_t>> renamedFor;
    bool seesOldNames(uint32_t scope) const;
  };
  static constexpr int32_t kAmbiguous = -2;
  static constexpr std::size_t kMapFrom = 8;  // children of a node before a map pays

  int32_t walk(int32_t from, std::string_view path, std::string_view shown, uint32_t scope,
               std::string& error) const;
  int32_t child(int32_t parent, std::string_view name, uint32_t scope) const;
  int count(int32_t parent, std::string_view name, uint32_t scope) const;
  const std::vector<int32_t>& children(int32_t parent) const;
  const std::string& nameIn(int32_t object, uint32_t scope) const;
  std::string describe(int32_t object, uint32_t scope) const;
  const ChildMap* mapOf(int32_t parent) const;

  const Template& t_;
  bool frozen_ = false;
  mutable std::vector<std::unique_ptr<ChildMap>> maps_;  // by parent + 1, built on first use
  mutable std::vector<bool> mapTried_;
};

}  // namespace gw::loader
