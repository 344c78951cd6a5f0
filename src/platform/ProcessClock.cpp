#include "platform/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace Velmora::Platform::ProcessClock {

namespace {

const std::chrono::steady_clock::time_point kInitialised = std::chrono::steady_clock::now();

// The launch in seconds of the boot clock: field 22 of /proc/self/stat counts clock ticks
// since boot. Fields are counted after the command name, which may hold spaces and ')'.
bool LaunchOnBootClock(double& seconds) {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int index = 3; index <= 22; ++index) {
    if (!(fields >> field)) return false;
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (ticksPerSecond <= 0) return false;
  try {
    seconds = static_cast<double>(std::stoull(field)) / static_cast<double>(ticksPerSecond);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

double SecondsSinceLaunch() {
  double launch = 0;
  timespec now{};
  if (LaunchOnBootClock(launch) && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    const double since =
        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - launch;
    if (since >= 0) return since;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kInitialised).count();
}

}  // namespace Velmora::Platform::ProcessClock
