// PathLookup: an object path of a script, resolved in the active scene once and kept by handle.
// A look every frame then costs a walk up the object's parents instead of a search of the tree.
// The kept object is used only while it still stands where a fresh look would find it: it lives
// (its handle checks), no scene has been loaded since, and it and its parents still carry the
// path's names. Otherwise the path is looked up again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"

namespace gw {

class GameObject;
class Runtime;

class PathLookup {
 public:
  // The object at `path` in the active scene, or nullptr.
  GameObject* find(Runtime& rt, std::string_view path);

 private:
  std::string path_;
  std::vector<std::string> names_;  // of path_, top level first
  Handle handle_;
  std::size_t switches_ = 0;  // the scene loads counted when it was kept
  // The scene's structure and the renames counted when the kept object was last found standing
  // at the path: while both hold, it still does.
  uint64_t edits_ = 0;
  uint64_t renames_ = 0;
  bool checked_ = false;
};

// The names of an absolute path ("/A/B" or "A/B"; empty steps skipped), top level first.
void pathNames(std::string_view path, std::vector<std::string>& out);
// Whether obj is a top-level object's descendant along `names`, by the names of it and its
// parents.
bool sitsAt(const GameObject& obj, const std::vector<std::string>& names);

}  // namespace gw
