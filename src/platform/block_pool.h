// Memory for the scene tree's nodes, carved from slabs per size class: a scene's objects and
// components sit close together, are made without a heap call each, and a frame walks them with
// few cache misses. Freed blocks go on their class's free list for the next scene. Sanitizer
// builds use the heap, to catch stale uses. Main thread only, like the scene tree.
#pragma once

#include <cstddef>

namespace gw {

void* poolAllocate(std::size_t size);
void poolRelease(void* block, std::size_t size) noexcept;

// For the tree's own lists (an object's children and components): a scene is then built and
// freed without a heap call per object, and the next scene reuses the blocks.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { poolRelease(p, n * sizeof(T)); }
  friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace gw
