/*
 * Turns a slash-separated path into an object's index by stepping from child to child, with -1
 * standing for the top level. Scene references and override paths share one walk and differ in
 * where it starts and in the scope whose names count. Before the freeze each step scans the
 * siblings; afterwards a wide node answers from a name map built at its first lookup. Lookups fill
 * those maps from const methods without a lock, so threads sharing a frozen index must take turns.
 */
#include "platform/loader/path_index.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/loader/json_text.h"

namespace gw::loader {
namespace {

// A scope outside every rename range: it sees the current names.
constexpr uint32_t kCurrentNames = std::numeric_limits<uint32_t>::max();

}  // namespace

// Slot 0 stands for the top level and slot i + 1 for object i, hence the extra slot. The maps hold
// views of the object names, so renaming or adding objects after this call would leave them
// pointing at old text.
void PathIndex::freeze() {
  frozen_ = true;
  maps_.clear();
  maps_.resize(t_.objects.size() + 1);
  mapTried_.assign(t_.objects.size() + 1, false);
}

const std::vector<int32_t>& PathIndex::children(int32_t parent) const {
  return parent < 0 ? t_.topLevel : t_.objects[static_cast<std::size_t>(parent)].children;
}

const std::string& PathIndex::nameIn(int32_t object, uint32_t scope) const {
  const ObjectDesc& o = t_.objects[static_cast<std::size_t>(object)];
  // The first matching rename wins, so renames must stay in the order they were made, innermost
  // instance first. With {X, [2,3)} before {Y, [1,3)}, scope 2 reads X, scope 1 reads Y and scope
  // 0 the current name.
  for (const Rename& r : o.renames) {
    if (scope >= r.scopeBegin && scope < r.scopeEnd) return r.oldName;
  }
  return o.name;
}

bool PathIndex::ChildMap::seesOldNames(uint32_t scope) const {
  // Finds the last range that begins at or before the scope; as the ranges are disjoint, no other
  // can hold it. With [2,9) and [12,14), scope 10 lands on [2,9) and fails the end test.
  auto it = std::upper_bound(renamedFor.begin(), renamedFor.end(), scope,
                             [](uint32_t s, const auto& range) { return s < range.first; });
  return it != renamedFor.begin() && scope < std::prev(it)->second;
}

const PathIndex::ChildMap* PathIndex::mapOf(int32_t parent) const {
  auto slot = static_cast<std::size_t>(parent + 1);
  // A null map in a tried slot means the node is too narrow for one, and the caller scans.
  if (mapTried_[slot]) return maps_[slot].get();
  mapTried_[slot] = true;
  const std::vector<int32_t>& kids = children(parent);
  if (kids.size() < kMapFrom) return nullptr;
  auto m = std::make_unique<ChildMap>();
  m->byName.reserve(kids.size());
  for (int32_t c : kids) {
    const ObjectDesc& o = t_.objects[static_cast<std::size_t>(c)];
    auto [it, fresh] = m->byName.emplace(o.name, c);
    // Keeping the first child here would hide the clash that a scan reports.
    if (!fresh) it->second = kAmbiguous;
    for (const Rename& r : o.renames)
      m->renamedFor.emplace_back(r.scopeBegin, r.scopeEnd);
  }
  // Rename ranges are instance scope blocks, nested or apart: merged, they are disjoint.
  auto& ranges = m->renamedFor;
  std::sort(ranges.begin(), ranges.end());
  std::size_t kept = 0;
  for (const auto& r : ranges) {
    // Sorted [2,9), [3,5), [12,14) become [2,9), [12,14): the second starts before 9, and the max
    // keeps it from shortening the first.
    if (kept > 0 && r.first < ranges[kept - 1].second) {
      ranges[kept - 1].second = std::max(ranges[kept - 1].second, r.second);
    } else {
      ranges[kept++] = r;
    }
  }
  ranges.resize(kept);
  maps_[slot] = std::move(m);
  return maps_[slot].get();
}

int32_t PathIndex::child(int32_t parent, std::string_view name, uint32_t scope) const {
  if (frozen_) {
    const ChildMap* m = mapOf(parent);
    if (m && !m->seesOldNames(scope)) {
      auto it = m->byName.find(name);
      return it == m->byName.end() ? -1 : it->second;
    }
  }
  int32_t found = -1;
  for (int32_t c : children(parent)) {
    if (nameIn(c, scope) != name) continue;
    if (found >= 0) return kAmbiguous;
    found = c;
  }
  return found;
}

int PathIndex::count(int32_t parent, std::string_view name, uint32_t scope) const {
  int n = 0;
  for (int32_t c : children(parent))
    n += nameIn(c, scope) == name ? 1 : 0;
  return n;
}

std::string PathIndex::describe(int32_t object, uint32_t scope) const {
  return object < 0 ? "the top level" : quote(nameIn(object, scope));
}

int32_t PathIndex::walk(int32_t from, std::string_view path, std::string_view shown, uint32_t scope,
                        std::string& error) const {
  int32_t at = from;
  std::string_view rest = path;
  while (true) {
    std::size_t slash = rest.find('/');
    std::string_view step = rest.substr(0, slash);
    if (step.empty()) {
      error = "bad path " + quote(shown) + ": empty name between slashes";
      return -1;
    }
    int32_t next = child(at, step, scope);
    if (next == kAmbiguous) {
      // The lookup stops at the second match, so the siblings are counted again just for the
      // message.
      error = "ambiguous path " + quote(shown) + ": " + describe(at, scope) + " has " +
              std::to_string(count(at, step, scope)) + " children named " + quote(step);
      return -1;
    }
    if (next < 0) {
      error = "no object at " + quote(shown) + ": " + describe(at, scope) + " has no child " +
              quote(step);
      return -1;
    }
    at = next;
    if (slash == std::string_view::npos) return at;
    rest = rest.substr(slash + 1);
  }
}

int32_t PathIndex::reference(std::string_view path, uint32_t scope, std::string& error) const {
  int32_t root = t_.scopes[scope].root;
  if (root == Scope::kNoObjects) {
    error = "an asset of a prefab cannot refer to scene objects";
    return -1;
  }
  if (path.empty() || path.front() != '/') {
    error = "bad path " + quote(path) + ": object paths start with \"/\"";
    return -1;
  }
  if (path.size() == 1) {
    if (root >= 0) return root;
    error = "no object at \"/\": in a scene file \"/\" is not an object";
    return -1;
  }
  int32_t found = walk(root, path.substr(1), path, scope, error);
  // Only a missing object is called dangling; malformed and ambiguous paths keep their own
  // message.
  if (found < 0 && error.starts_with("no object")) error = "dangling reference: " + error;
  return found;
}

int32_t PathIndex::inside(int32_t root, std::string_view path, std::string& error) const {
  if (path == ".") return root;
  if (path.empty() || path.front() == '/') {
    error = "bad override path " + quote(path) +
            ": write a path inside the prefab (\"Body/Bucket\"), or \".\" for its root";
    return -1;
  }
  return walk(root, path, path, kCurrentNames, error);
}

}  // namespace gw::loader
