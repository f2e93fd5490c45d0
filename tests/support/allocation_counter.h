// Counts heap allocations made through operator new while counting is on, for the checks that a
// steady frame or physics step allocates nothing. The replacement operators live in
// allocation_counter.cpp, which is linked into every test executable.
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace gw::test {

extern std::atomic<bool> gCountAllocations;
extern std::atomic<std::size_t> gAllocations;

// The heap allocations that `work` makes.
template <class Work>
std::size_t allocationsDuring(Work&& work) {
  gAllocations = 0;
  gCountAllocations = true;
  std::forward<Work>(work)();
  gCountAllocations = false;
  return gAllocations.load();
}

}  // namespace gw::test
