#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gAllocations{0};

void* tryAllocate(std::size_t n) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* allocate(std::size_t n) {
  if (void* p = tryAllocate(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

std::size_t gw::test::heapAllocations() {
  return gAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
  return allocate(n);
}
void* operator new[](std::size_t n) {
  return allocate(n);
}
// Every plain form, so that nothing allocated here is freed by the library's own operators (the
// standard library's temporary buffers use the nothrow ones).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return tryAllocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return tryAllocate(n);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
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
