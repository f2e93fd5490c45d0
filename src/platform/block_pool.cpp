#include "platform/block_pool.h"

#include <new>

#include "platform/sanitizer.h"

namespace gw {
namespace {

constexpr bool kPooled = !kAddressSanitizer;

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 257;  // pooled sizes up to 4 KiB, a sequence's largest frames
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kLineBytes = 64;

// Free lists per size class, refilled by carving new slabs in allocation order. Slabs are kept
// for the life of the process.
struct BlockPool {
  void* free[kClasses] = {};
  char* next[kClasses] = {};
  char* end[kClasses] = {};
  std::size_t heapAllocations = 0;
};

// Constant-initialised and trivially destructible: there before the first static needs a block,
// and never torn down under blocks that outlive the other statics.
BlockPool& pool() {
  static constinit BlockPool p;
  return p;
}

}  // namespace

void* poolAllocate(std::size_t size) {
  std::size_t cls = (size + kGranule - 1) / kGranule;
  BlockPool& p = pool();
  if (!kPooled || cls >= kClasses) {
    ++p.heapAllocations;
    return ::operator new(size);
  }
  if (void* block = p.free[cls]) {
    p.free[cls] = *static_cast<void**>(block);
    return block;
  }
  std::size_t bytes = cls * kGranule;
  if (p.next[cls] == nullptr || p.next[cls] + bytes > p.end[cls]) {
    // Line-aligned slabs: a block of a line's size then fills one line, not two.
    ++p.heapAllocations;
    p.next[cls] = static_cast<char*>(::operator new (kSlabBytes, std::align_val_t{kLineBytes}));
    p.end[cls] = p.next[cls] + kSlabBytes;
  }
  void* block = p.next[cls];
  p.next[cls] += bytes;
  return block;
}

void poolRelease(void* block, std::size_t size) noexcept {
  std::size_t cls = (size + kGranule - 1) / kGranule;
  if (!kPooled || cls >= kClasses) return ::operator delete(block);
  BlockPool& p = pool();
  *static_cast<void**>(block) = p.free[cls];
  p.free[cls] = block;
}

std::size_t poolHeapAllocations() {
  return pool().heapAllocations;
}

}  // namespace gw
