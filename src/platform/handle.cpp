#include "platform/handle.h"

namespace gw {

HandleTable& HandleTable::table() {
  // Never destroyed: objects and static references may be torn down after other statics.
  static HandleTable* t = new HandleTable;
  return *t;
}

Handle HandleTable::acquire(void* target) {
  HandleTable& t = table();
  const uint32_t index = t.freeHead_;
  if (index == 0) [[unlikely]]
    return t.grow(target);
  Slot& s = t.slots_[index];
  t.freeHead_ = s.nextFree;
  s.target = target;
  return {index, s.generation};
}

Handle HandleTable::grow(void* target) {
  const auto index = static_cast<uint32_t>(slots_.size());
  slots_.push_back(Slot{target, 1, 0});
  return {index, 1};
}

void HandleTable::release(Handle h) {
  HandleTable& t = table();
  if (h.index == 0 || h.index >= t.slots_.size()) return;
  Slot& s = t.slots_[h.index];
  if (s.generation != h.generation) return;
  s.target = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // never hand out generation 0
  s.nextFree = t.freeHead_;
  t.freeHead_ = h.index;
}

}  // namespace gw
