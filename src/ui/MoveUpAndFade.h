// A pop that plays every time its object is switched on: it grows in, rises 100 units,
// fades out at the top and switches itself off 2.5 s after it began. Switching it on again
// mid-way starts it over from its first height and alphas.
#pragma once

#include <vector>

#include "platform/DelayedCalls.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Graphic;
}

class MoveUpAndFade : public Platform::Component {
  VELMORA_COMPONENT(MoveUpAndFade)

 public:
  static constexpr float kStartDelay = 0.1f;
  static constexpr float kGrowSeconds = 0.1f;
  static constexpr float kRise = 100;
  static constexpr float kRiseSeconds = 1.5f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kLifeSeconds = 2.5f;

  float OriginalPos = 0;
  std::vector<float> OriginalAlphas;
  std::vector<Platform::ObjectRef<Platform::GameObject>> gOs;
  bool IsOriginalSet = false;

  void OnEnable() override;
  void OnDestroy() override;

  void Animate();

 private:
  void Collect();
  Platform::Graphic* GraphicOf(size_t index) const;

  Platform::DelayedCallHandle pendingStart_;
};

}  // namespace Velmora
