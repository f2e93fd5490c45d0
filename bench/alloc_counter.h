// Heap allocations of the whole benchmark program, counted by its one replacement of the global
// operator new. Benchmarks read the count before and after the code they measure.
#pragma once

#include <cstddef>

namespace bench {
std::size_t heapAllocations();
}
