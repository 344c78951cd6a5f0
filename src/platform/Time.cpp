/*
 * Holds one clock that BeginFrame moves forward and the getters read. Between two BeginFrame calls
 * only the time scale can change, through SetTimeScale, short of a Reset.
 */
#include "platform/Time.h"

#include <cmath>

namespace Velmora::Platform::Time {

namespace {
struct Clock {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  int64_t frameCount = 0;
};
Clock clock;

float Sanitised(float value) {
  return std::isfinite(value) && value > 0 ? value : 0.0f;
}
}  // namespace

float DeltaTime() {
  return clock.deltaTime;
}
float UnscaledDeltaTime() {
  return clock.unscaledDeltaTime;
}
float TimeScale() {
  return clock.timeScale;
}
void SetTimeScale(float scale) {
  clock.timeScale = Sanitised(scale);
}
double TimeSinceStart() {
  return clock.time;
}
double UnscaledTime() {
  return clock.unscaledTime;
}
int64_t FrameCount() {
  return clock.frameCount;
}

void BeginFrame(float unscaledDt) {
  clock.unscaledDeltaTime = Sanitised(unscaledDt);
  // Uses the scale in force now, so a later SetTimeScale shows from the next frame. A 0.5 s frame
  // at scale 2 adds 1 s.
  clock.deltaTime = clock.unscaledDeltaTime * clock.timeScale;
  clock.time += clock.deltaTime;
  clock.unscaledTime += clock.unscaledDeltaTime;
  ++clock.frameCount;
}

void Reset() {
  clock = Clock{};
}

}  // namespace Velmora::Platform::Time
