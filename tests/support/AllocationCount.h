// Heap allocations of the whole program: AllocationCount.cpp replaces the global operator new
// with one that counts (the memory still comes from malloc, so sanitizers see every block).
// Only programs that compile it, the benchmarks and the tests that count, may include this.
#pragma once

namespace Velmora::Testing {

// Allocations made since the program started.
long long Allocations();

// Writes the call stacks of the next `count` allocations to stderr (raw addresses with
// module offsets, for addr2line): where a frame allocates.
void TraceNextAllocations(int count);

}  // namespace Velmora::Testing
