// A frame-time readout drawn straight onto the screen (no interface objects): smoothed
// milliseconds per frame and the rate they make, "16.7 ms, 60 fps", in the top-left corner.
// Nothing creates it; a scene places it where a tester wants it.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace Velmora {

class FpsDisplay : public Platform::Component {
  VELMORA_COMPONENT(FpsDisplay)

 public:
  int fontSize = 2;  // percent of the screen's height
  Platform::Color textColor{0, 0, 0.5f, 1};
  int appTargetFrameRate = 0;  // applied at set-up when >= 0
  int vSyncCount = 0;          // applied at set-up when >= 0
  float deltaTime = 0;         // smoothed frame time, seconds

  void Fields(Platform::FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  // The immediate-mode pass: after every Update of the frame.
  void LateUpdate() override;

  // One frame of `unscaledFrameTime` seconds into the smoothed frame time.
  void Smooth(float unscaledFrameTime);
  void OnGUI(int screenWidth, int screenHeight) const;
  static std::string FormatFrameTime(float deltaTime);
};

}  // namespace Velmora
