// A full disk for the code under test: while the limit is on, a file this process (or a
// child it starts) writes cannot grow past `bytes`, and a write past it fails instead of
// raising SIGXFSZ. Lift puts the previous limit and signal handler back; so does the end of
// the scope.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace Velmora::Testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit tight{bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &tight);
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  void Lift() {
    if (lifted_) return;
    lifted_ = true;
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_ = SIG_DFL;
  bool lifted_ = false;
};

}  // namespace Velmora::Testing
