#include "support/AllocationCount.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

// GCC sees the replaced operator delete inlined next to library allocations and takes
// malloc/free for a mismatch, so that warning is off for this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};
int gTrace = 0;
bool gTracing = false;

void Count() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTrace > 0 && !gTracing) {
    gTracing = true;
    --gTrace;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    const char banner[] = "---- allocation\n";
    if (write(2, banner, sizeof banner - 1) < 0) {
    }
    backtrace_symbols_fd(frames, depth, 2);
    gTracing = false;
  }
}
}  // namespace

void* operator new(std::size_t size) {
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Velmora::Testing {

long long Allocations() { return gAllocations.load(std::memory_order_relaxed); }

void TraceNextAllocations(int count) {
  if (count > 0) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside a traced allocation
  }
  gTrace = count;
}

}  // namespace Velmora::Testing
