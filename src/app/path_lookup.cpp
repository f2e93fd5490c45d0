/*
 * Finds the object at a slash-separated path in the active scene and remembers it by handle to
 * spare repeated searches. While the path and the counts of switches, structure edits and renames
 * stand still, the kept object is returned at once. After an edit or rename its parent chain is
 * checked against the path first, and a full search follows only if that fails.
 */
#include "app/path_lookup.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace gw {

// Empty parts are dropped: "/A//B/" gives "A" and "B".
void pathNames(std::string_view path, std::vector<std::string>& out) {
  out.clear();
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!name.empty()) out.emplace_back(name);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
}

// Climbs from the object, matching names from last to first.
bool sitsAt(const GameObject& obj, const std::vector<std::string>& names) {
  if (names.empty()) return false;
  const GameObject* at = &obj;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!at || at->isDestroyed() || at->name() != *name) return false;
    at = at->parent();
  }
  // A parent left over means the path began below a root.
  return at == nullptr;
}

GameObject* PathLookup::find(Runtime& rt, std::string_view path) {
  Scene* scene = rt.activeScene();
  if (!scene) return nullptr;
  const std::size_t switches = rt.scenes().switches();
  const uint64_t edits = scene->structureEdits();
  const uint64_t renames = GameObject::renames();
  if (path == path_ && switches == switches_) {
    auto* kept = static_cast<GameObject*>(HandleTable::get(handle_));
    if (kept && &kept->scene() == scene) {
      if (checked_ && edits == edits_ && renames == renames_) return kept;
      if (sitsAt(*kept, names_)) {
        checked_ = true;
        edits_ = edits;
        renames_ = renames;
        return kept;
      }
    }
  } else {
    path_ = path;
    pathNames(path_, names_);
    switches_ = switches;
  }
  GameObject* found = scene->find(path_);
  // A miss is not remembered, so the next call searches again.
  handle_ = found ? found->handle() : Handle{};
  // A fresh look found it where the path says: kept as checked.
  checked_ = found != nullptr;
  edits_ = edits;
  renames_ = renames;
  return found;
}

}  // namespace gw
