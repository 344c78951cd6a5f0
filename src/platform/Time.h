// Frame time: what the game reads as "how long was this frame" and "how long since start".
//
// The loop owns the clock: it calls BeginFrame once per frame with the frame's real
// duration (or a fixed one in headless runs). A long frame is passed through unchanged,
// so a 2.5 s stall is seen by the game as one 2.5 s frame.
#pragma once

#include <cstdint>

namespace Velmora::Platform::Time {

// Scaled duration of the current frame, seconds.
float DeltaTime();
// Real duration of the current frame, seconds (time scale not applied).
float UnscaledDeltaTime();

float TimeScale();
// Negative and non-finite scales are read as 0 (paused).
void SetTimeScale(float scale);

// Scaled seconds since start, including the current frame.
double TimeSinceStart();
// Real seconds since start, including the current frame.
double UnscaledTime();

// Number of BeginFrame calls so far; 0 before the first frame.
int64_t FrameCount();

// Starts a frame of `unscaledDt` seconds. Negative or non-finite durations count as 0.
void BeginFrame(float unscaledDt);

// Back to the state at launch (tests).
void Reset();

}  // namespace Velmora::Platform::Time
