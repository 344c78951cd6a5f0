// The number of heap allocations (operator new) the test program has made so far. Only
// programs that compile CountedAllocations.cpp, which replaces the global operator new,
// may include this.
#pragma once

namespace Velmora::Testing {

long long Allocations();

}  // namespace Velmora::Testing
