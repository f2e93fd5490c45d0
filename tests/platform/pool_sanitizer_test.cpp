// Under the address sanitizer the pools must give memory back to the heap, where the sanitizer
// poisons it: memory parked on a free list would let a use after free pass unseen.
#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/sanitizer.h"
#include "platform/sequence.h"

#if GW_SANITIZER_BUILD
#include <sanitizer/asan_interface.h>
#endif

namespace {

TEST(PoolsUnderTheSanitizer, TheBuildKnowsItRunsUnderTheSanitizer) {
#if GW_SANITIZER_BUILD
  EXPECT_TRUE(gw::kAddressSanitizer);
#else
  EXPECT_FALSE(gw::kAddressSanitizer);
#endif
}

TEST(PoolsUnderTheSanitizer, FreedComponentsAndSequenceFramesArePoisoned) {
#if GW_SANITIZER_BUILD
  struct Pool {
    const char* name;
    void* (*take)(std::size_t);
    void (*give)(void*, std::size_t);
  };
  const Pool pools[] = {
      {"components", [](std::size_t n) { return gw::Component::operator new(n); },
       [](void* p, std::size_t n) { gw::Component::operator delete(p, n); }},
      {"sequence frames", [](std::size_t n) { return gw::Task::promise_type::operator new(n); },
       [](void* p, std::size_t n) { gw::Task::promise_type::operator delete(p, n); }},
  };
  for (const Pool& pool : pools) {
    for (std::size_t size : {std::size_t{48}, std::size_t{200}}) {
      void* block = pool.take(size);
      EXPECT_FALSE(__asan_address_is_poisoned(block)) << pool.name;
      pool.give(block, size);
      EXPECT_TRUE(__asan_address_is_poisoned(block)) << pool.name << ", " << size << " bytes";
    }
  }
#else
  GTEST_SKIP() << "only a sanitizer build poisons freed memory";
#endif
}

}  // namespace
