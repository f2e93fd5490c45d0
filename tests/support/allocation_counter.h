// Counts the program's heap allocations through operator new, for the checks that a steady frame
// or physics step allocates nothing. The replacement operators live in allocation_counter.cpp,
// which is linked into every test executable and the benchmark program.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace gw::test {

// Allocations since the program started, on every thread: read it before and after.
std::size_t heapAllocations();

// The heap allocations made while `work` runs.
template <class Work>
std::size_t allocationsDuring(Work&& work) {
  const std::size_t before = heapAllocations();
  std::forward<Work>(work)();
  return heapAllocations() - before;
}

// Call stacks: while armed, the next allocation records where it was made and disarms. The stack
// names functions where the program exports its symbols (ENABLE_EXPORTS), else it gives offsets
// for addr2line.
void armAllocationStack();
void disarmAllocationStack();
// The recorded stack, one frame a line, innermost first; empty when none was recorded since the
// last arming.
std::string allocationStack();

}  // namespace gw::test
