// Counts heap allocations made through operator new while counting is on, for checking that a
// steady frame's drawing allocates nothing. The replacement operators live in
// allocation_counter.cpp and serve the whole client_tests executable.
#pragma once

#include <atomic>
#include <cstddef>

namespace gw::test {

extern std::atomic<bool> gCountAllocations;
extern std::atomic<std::size_t> gAllocations;

}  // namespace gw::test
