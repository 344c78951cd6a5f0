// ProcessClock: how long this process has been running, counted from its launch by the
// system (before the loader and static initialisation), for start-up figures in the log.
#pragma once

namespace Velmora::Platform::ProcessClock {

// Seconds since the system started this process. The launch moment has the kernel's
// tick resolution (about 10 ms); where it cannot be read, the moment this library was
// initialised stands in for it.
double SecondsSinceLaunch();

}  // namespace Velmora::Platform::ProcessClock
