#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace gw::test {
std::atomic<bool> gCountAllocations{false};
std::atomic<std::size_t> gAllocations{0};
}  // namespace gw::test

namespace {
void* tryAllocate(std::size_t n) noexcept {
  if (gw::test::gCountAllocations.load(std::memory_order_relaxed)) {
    gw::test::gAllocations.fetch_add(1, std::memory_order_relaxed);
  }
  return std::malloc(n ? n : 1);
}
void* allocate(std::size_t n) {
  if (void* p = tryAllocate(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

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
