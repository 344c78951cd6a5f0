#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Velmora::Platform::Detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  // Straight to stderr: a log sink installed by a test would swallow the reason.
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Velmora::Platform::Detail
