/*
 * Update blends each frame's unscaled time into a running average, and LateUpdate draws that
 * average as text sized to the screen. Start passes on the pacing settings first.
 */
#include "debug/FpsDisplay.h"

#include <cstdio>

#include "platform/FramePacing.h"
#include "platform/Time.h"
#include "platform/render/ImmediateGui.h"
#include "platform/render/Screen.h"

namespace Velmora {

void FpsDisplay::Fields(Platform::FieldVisitor& f) {
  f("fontSize", fontSize);
  f("textColor", textColor);
  f("appTargetFrameRate", appTargetFrameRate);
  f("vSyncCount", vSyncCount);
}

void FpsDisplay::Start() {
  // A negative value leaves the current setting alone; 0 is passed on.
  if (appTargetFrameRate >= 0) Platform::FramePacing::SetTargetFrameRate(appTargetFrameRate);
  if (vSyncCount >= 0) Platform::FramePacing::SetVSyncCount(vSyncCount);
}

void FpsDisplay::Update() { Smooth(Platform::Time::UnscaledDeltaTime()); }

void FpsDisplay::LateUpdate() {
  OnGUI(Platform::Screen::width(), Platform::Screen::height());
}

void FpsDisplay::Smooth(float unscaledFrameTime) {
  // Moves a tenth of the way to the new time. From 0 with steady 0.02 s frames it gives 0.002,
  // then 0.0038, so the first rates shown are far too high.
  deltaTime += (unscaledFrameTime - deltaTime) * 0.1f;
}

std::string FpsDisplay::FormatFrameTime(float dt) {
  char buffer[64];
  const double seconds = dt;
  if (seconds > 0) {
    std::snprintf(buffer, sizeof buffer, "%.1f ms, %.0f fps", seconds * 1000, 1 / seconds);
  } else {
    // No frame time yet: no rate to divide out.
    std::snprintf(buffer, sizeof buffer, "%.1f ms, Infinity fps", seconds * 1000);
  }
  return buffer;
}

void FpsDisplay::OnGUI(int screenWidth, int screenHeight) const {
  // Integer division rounds down: 1080 * 2 / 100 gives 21.
  const int size = screenHeight * fontSize / 100;
  Platform::ImmediateGui::Label(
      {0, 0, static_cast<float>(screenWidth), static_cast<float>(size)},
      FormatFrameTime(deltaTime), size, textColor);
}

}  // namespace Velmora
