// RecencyList: component handles in the order they last asked to be in charge (enabled, engine
// started), for the "most recent one that still qualifies" rules of vehicles and characters.
// Handles whose component is gone are skipped when read and dropped on the next touch, so the
// list never holds more than the live components that touched it.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace gw {

class RecencyList {
 public:
  // Moves c to the most recent place.
  void touch(const Component& c);

  // The most recent live component that is enabled and active in hierarchy; nullptr when none.
  // T must be the class of every component touched into this list.
  template <class T>
  T* mostRecentActive() const {
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) {
      auto* c = static_cast<Component*>(HandleTable::get(*it));
      if (c && c->isActiveAndEnabled()) return static_cast<T*>(c);
    }
    return nullptr;
  }

  std::size_t size() const { return handles_.size(); }

 private:
  std::vector<Handle> handles_;  // oldest first
};

}  // namespace gw
