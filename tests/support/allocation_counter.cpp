#include "allocation_counter.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<std::size_t> gAllocations{0};

// The stack recorder, for the main thread's measured work. backtrace() itself allocates only
// through malloc, which is not counted, and only on its first call, made when arming.
constexpr int kStackDepth = 48;
std::atomic<bool> gArmed{false};
void* gStack[kStackDepth];
int gStackDepth = 0;
thread_local bool tRecording = false;

void recordStack() noexcept {
  if (!gArmed.load(std::memory_order_relaxed) || tRecording) return;
  tRecording = true;
  if (gArmed.exchange(false)) gStackDepth = ::backtrace(gStack, kStackDepth);
  tRecording = false;
}

void* tryAllocate(std::size_t n) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  recordStack();
  return std::malloc(n ? n : 1);
}

// "binary(_ZN2gw5Scene5frameEv+0x1c) [0x...]" to "gw::Scene::frame()+0x1c".
std::string readable(const char* line) {
  const char* open = std::strchr(line, '(');
  const char* plus = open ? std::strchr(open, '+') : nullptr;
  if (!open || !plus || plus == open + 1) return line;
  std::string mangled(open + 1, plus);
  int status = 0;
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : mangled;
  std::free(name);
  const char* close = std::strchr(plus, ')');
  return out + std::string(plus, close ? close : plus + std::strlen(plus));
}
void* allocate(std::size_t n) {
  if (void* p = tryAllocate(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

std::size_t gw::test::heapAllocations() {
  return gAllocations.load(std::memory_order_relaxed);
}

void gw::test::armAllocationStack() {
  void* prime[1];
  ::backtrace(prime, 1);
  gStackDepth = 0;
  gArmed.store(true);
}

void gw::test::disarmAllocationStack() {
  gArmed.store(false);
}

std::string gw::test::allocationStack() {
  if (gStackDepth == 0) return {};
  char** lines = ::backtrace_symbols(gStack, gStackDepth);
  if (!lines) return {};
  // The recorder's own frames end with the replaced operator new.
  int first = 0;
  for (int i = 0; i < gStackDepth; ++i) {
    if (readable(lines[i]).rfind("operator new", 0) == 0) first = i + 1;
  }
  std::string out;
  for (int i = first; i < gStackDepth; ++i)
    out += "  " + readable(lines[i]) + "\n";
  std::free(lines);
  return out;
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
