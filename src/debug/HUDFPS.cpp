/*
 * Collects per-frame rates in Step and publishes their mean whenever the interval has run out,
 * then starts a new one.
 */
#include "debug/HUDFPS.h"

#include <cstdio>

#include "platform/FramePacing.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

namespace Velmora {

void HUDFPS::Fields(Platform::FieldVisitor& f) {
  f("updateInterval", updateInterval);
  f("textViw", textViw);
}

void HUDFPS::Start() { Platform::FramePacing::SetTargetFrameRate(60); }

void HUDFPS::Update() { Step(Platform::Time::UnscaledDeltaTime(), Platform::Time::TimeScale()); }

std::string HUDFPS::FormatRate(float framesPerSecond) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f FPS", static_cast<double>(framesPerSecond));
  return buffer;
}

void HUDFPS::Step(float frameTime, float timeScale) {
  // At time scale 1, frames of 0.01 s and 0.03 s average 100 and 33.33 into 66.67, not the 50 that
  // two frames in 0.04 s would give.
  timeleft -= frameTime;
  // A frame of no time (a paused or stalled clock) has no rate of its own.
  if (frameTime > 0) accum += timeScale / frameTime;
  ++frames;
  if (timeleft <= 0) {
    text = FormatRate(accum / static_cast<float>(frames));
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
  }
  if (Platform::Text* view = textViw.Get()) view->SetText(text);
}

}  // namespace Velmora
