// Small dense numbers for types, handed out on first use: per-type look-ups that run every frame
// (services, scene systems) index a vector with them instead of hashing the type's name.
#pragma once

#include <cstddef>

namespace gw {

std::size_t nextTypeSlot();

template <class T>
std::size_t typeSlot() {
  static const std::size_t slot = nextTypeSlot();
  return slot;
}

// The entry at `slot`, nullptr past the end.
template <class T, class V>
T* atSlot(const V& bySlot, std::size_t slot) {
  return slot < bySlot.size() ? static_cast<T*>(bySlot[slot]) : nullptr;
}

}  // namespace gw
