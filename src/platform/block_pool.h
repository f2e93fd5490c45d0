// Memory for the scene tree's nodes and the sequences' coroutine frames, carved from slabs per
// size class: a scene is built and a sequence started without a heap call each, and freed blocks
// go on their class's free list for the next scene or sequence. Sanitizer builds hand every block
// back to the heap instead, so a use after free is caught rather than hidden by reuse. Main
// thread only, like the scene tree.
#pragma once

#include <cstddef>

namespace gw {

void* poolAllocate(std::size_t size);
void poolRelease(void* block, std::size_t size) noexcept;
// Heap allocations the pool made so far: slabs, blocks too large for a class, and under the
// sanitizer every block.
std::size_t poolHeapAllocations();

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
