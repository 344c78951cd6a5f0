// The frame-rate readout: the mean of the instantaneous rates over each updateInterval,
// shown as "59.87 FPS". Asks the loop for 60 frames per second once set up.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Text;
}

class HUDFPS : public Platform::Component {
  VELMORA_COMPONENT(HUDFPS)

 public:
  float updateInterval = 0.5f;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;  // 0: the first frame already gives a reading
  std::string text;
  Platform::ObjectRef<Platform::Text> textViw;

  void Fields(Platform::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // One frame of `frameTime` seconds at `timeScale`.
  void Step(float frameTime, float timeScale);
  static std::string FormatRate(float framesPerSecond);
};

}  // namespace Velmora
