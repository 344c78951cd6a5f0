// Heap allocations of the whole benchmark program: a counting global operator new.
#pragma once

namespace Velmora::Bench {

// Allocations made since the program started.
long long Allocations();

// Writes the call stacks of the next `count` allocations to stderr (raw addresses with
// module offsets, for addr2line): where a frame allocates.
void TraceNextAllocations(int count);

}  // namespace Velmora::Bench
