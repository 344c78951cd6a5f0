/*
 * Keeps two plain integers that the setters overwrite and the getters return unchanged, with no
 * clamping.
 */
#include "platform/FramePacing.h"

namespace Velmora::Platform::FramePacing {

namespace {
int gTargetFrameRate = -1;
int gVSyncCount = -1;
}  // namespace

void SetTargetFrameRate(int framesPerSecond) { gTargetFrameRate = framesPerSecond; }
int TargetFrameRate() { return gTargetFrameRate; }
void SetVSyncCount(int count) { gVSyncCount = count; }
int VSyncCount() { return gVSyncCount; }

// Must match the initial values above to restore the launch state.
void Reset() {
  gTargetFrameRate = -1;
  gVSyncCount = -1;
}

}  // namespace Velmora::Platform::FramePacing
