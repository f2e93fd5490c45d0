#include "platform/handle.h"

namespace gw {

HandleTable& HandleTable::table() {
  // Never destroyed: objects and static references may be torn down after other statics.
  static HandleTable* t = new HandleTable;
  return *t;
}

Handle HandleTable::acquire(void* target) {
  HandleTable& t = table();
  uint32_t index;
  if (!t.free_.empty()) {
    index = t.free_.back();
    t.free_.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots_.size());
    t.slots_.emplace_back();
  }
  Slot& s = t.slots_[index];
  s.target = target;
  return {index, s.generation};
}

void HandleTable::release(Handle h) {
  HandleTable& t = table();
  if (h.index == 0 || h.index >= t.slots_.size()) return;
  Slot& s = t.slots_[h.index];
  if (s.generation != h.generation) return;
  s.target = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // never hand out generation 0
  t.free_.push_back(h.index);
}

}  // namespace gw
