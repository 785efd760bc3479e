#pragma once
// Heap allocations counted by the replaced global operator new of every bench binary.
#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
