#include "platform/ProcessClock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace Velmora::Platform {
namespace {

// A process just started reads a time near zero: the launch moment is its own, not the
// system's boot or its parent's.
TEST(ProcessClock, ANewProcessStartsNearZeroAndTheClockRunsInSeconds) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const double seconds = ProcessClock::SecondsSinceLaunch();
    const ssize_t written = write(fds[1], &seconds, sizeof seconds);
    _exit(written == sizeof seconds ? 0 : 1);
  }
  close(fds[1]);
  double inChild = -1;
  ASSERT_EQ(read(fds[0], &inChild, sizeof inChild), static_cast<ssize_t>(sizeof inChild));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_GE(inChild, 0.0);
  EXPECT_LT(inChild, 0.5);

  const double before = ProcessClock::SecondsSinceLaunch();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const double after = ProcessClock::SecondsSinceLaunch();
  EXPECT_GT(before, 0.0);
  // A loaded machine may oversleep, never undersleep.
  EXPECT_GE(after - before, 0.19);
  EXPECT_LT(after - before, 1.0);
}

}  // namespace
}  // namespace Velmora::Platform
