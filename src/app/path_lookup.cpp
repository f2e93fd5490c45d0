#include "app/path_lookup.h"

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace gw {

bool sitsAt(const GameObject& obj, std::string_view path) {
  const GameObject* at = &obj;
  while (!path.empty()) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    if (name.empty()) continue;
    if (!at || at->isDestroyed() || at->name() != name) return false;
    at = at->parent();
  }
  // Every name matched, and the last one was a top-level object's.
  return at == nullptr;
}

GameObject* PathLookup::find(Runtime& rt, std::string_view path) {
  Scene* scene = rt.activeScene();
  if (!scene) return nullptr;
  const std::size_t switches = rt.scenes().switches();
  if (path == path_ && switches == switches_) {
    auto* kept = static_cast<GameObject*>(HandleTable::get(handle_));
    if (kept && &kept->scene() == scene && sitsAt(*kept, path)) return kept;
  }
  GameObject* found = scene->find(path);
  path_ = path;
  switches_ = switches;
  handle_ = found ? found->handle() : Handle{};
  return found;
}

}  // namespace gw
