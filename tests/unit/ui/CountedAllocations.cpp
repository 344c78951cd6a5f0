// This test program's operator new counts each allocation (support/CountedAllocations.h);
// the memory still comes from malloc, so sanitizers see every block as before.
#include "support/CountedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

// GCC sees the replaced operator delete inlined next to library allocations and takes
// malloc/free for a mismatch, so that warning is off for this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};

void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Velmora::Testing {

long long Allocations() { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace Velmora::Testing
