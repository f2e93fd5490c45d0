// Generation-checked handles to scene objects and components. A handle reads as absent once its
// target is destroyed or its scene unloaded, however long the handle itself lives (a static
// singleton field, say). Slots are reused; the generation tells a reused slot from the old one.
#pragma once

#include <cstdint>
#include <vector>

namespace gw {

struct Handle {
  uint32_t index = 0;  // 0 is the null handle
  uint32_t generation = 0;

  constexpr bool isNull() const { return index == 0; }
  constexpr bool operator==(const Handle&) const = default;
};

class HandleTable {
 public:
  static Handle acquire(void* target);
  static void release(Handle h);
  // The live target, or nullptr when the handle is null or stale.
  static void* get(Handle h) {
    auto& slots = table().slots_;
    if (h.index == 0 || h.index >= slots.size()) return nullptr;
    const Slot& s = slots[h.index];
    return s.generation == h.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;  // while free: the slot freed before it, 0 for none
  };
  static HandleTable& table();
  Handle grow(void* target);
  std::vector<Slot> slots_{1};
  // The slot freed last: a scene's objects and components take and give back thousands of
  // slots, and a list threaded through the free slots never reallocates.
  uint32_t freeHead_ = 0;
};

}  // namespace gw
