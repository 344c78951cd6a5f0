// Heap allocations of the whole benchmark program: a counting global operator new.
#pragma once

namespace Velmora::Bench {

// Allocations made since the program started.
long long Allocations();

}  // namespace Velmora::Bench
