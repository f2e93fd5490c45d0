#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace gw::test {
std::atomic<bool> gCountAllocations{false};
std::atomic<std::size_t> gAllocations{0};
}  // namespace gw::test

namespace {
void* allocate(std::size_t n) {
  if (gw::test::gCountAllocations.load(std::memory_order_relaxed)) {
    gw::test::gAllocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
  return allocate(n);
}
void* operator new[](std::size_t n) {
  return allocate(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
