// How per-frame services decide that an amount of time has passed: routines (Seconds),
// delayed and repeating calls and delayed destruction all ask Reached with the game time
// since they were asked, so the same delay ends in the same frame for all of them.
//
// Frame times are floats summed frame by frame, so ten frames of 0.1 s fall a few ULPs short
// of 1 s. A deadline counts as reached within a tolerance far below any frame time, so a
// fixed-dt run fires on the frame a person would count to.
#pragma once

namespace Velmora::Platform {

inline constexpr double kTimeTolerance = 1e-5;

constexpr bool Reached(double elapsed, double deadline) {
  return elapsed >= deadline - kTimeTolerance;
}

}  // namespace Velmora::Platform
