#pragma once

// Linked into a benchmark, the global operator new counts every heap allocation, so a benchmark can
// show that a steady-state frame allocates nothing.
namespace Bench {

long long AllocationCount();
// For allocators of third-party libraries that bypass operator new (Detour's hook).
void CountAllocation();

}  // namespace Bench
