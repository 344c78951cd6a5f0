// FramePacing: the frame-rate target and vertical-sync count the game asks the loop for.
// The loop reads them every frame; values of 0 or less leave the loop to its own pace.
#pragma once

namespace Velmora::Platform::FramePacing {

void SetTargetFrameRate(int framesPerSecond);
int TargetFrameRate();
void SetVSyncCount(int count);
int VSyncCount();

// Back to the state at launch (no target, no sync count asked for).
void Reset();

}  // namespace Velmora::Platform::FramePacing
