// Memory for the scene tree's nodes, carved from slabs per size class: a scene's objects and
// components sit close together, are made without a heap call each, and a frame walks them with
// few cache misses. Freed blocks go on their class's free list for the next scene. Sanitizer
// builds use the heap, to catch stale uses. Main thread only, like the scene tree.
#pragma once

#include <cstddef>

namespace gw {

void* poolAllocate(std::size_t size);
void poolRelease(void* block, std::size_t size) noexcept;

}  // namespace gw
