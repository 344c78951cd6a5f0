// A full disk for the code under test: while the limit is on, a file this process (or a
// child it starts) writes cannot grow past `bytes`, and a write past it fails instead of
// raising SIGXFSZ. Lift puts the previous limit and signal handler back; so does the end of
// the scope. With `ignoreSignal` false the signal keeps its default action, which ends the
// process at the limit: for a child that must turn the limit into a failed write itself
// (this process then writes nothing while the limit is on).
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace Velmora::Testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes, bool ignoreSignal = true) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = ::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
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
