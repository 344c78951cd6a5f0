// Pulses the scale of a chosen object between 1 and 1.1, half a second each way, for as
// long as it has one; the growth panel hands it the button to pump. Also flips canAssign
// every five seconds for the panel to read; the pump itself ignores it.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class ContinuosPump : public Platform::Component {
  VELMORA_COMPONENT(ContinuosPump)

 public:
  Platform::ObjectRef<Platform::Transform> _object;  // may be none
  Platform::Vec3 actualScale = Platform::Vec3::One();
  Platform::Vec3 targetScale = Platform::Vec3(1.1f, 1.1f, 1.1f);
  float timeToScale = 0.5f;
  float currentTime = 0;
  float currentwaitTime = 0;
  float waitTime = 5;
  bool canAssign = false;
  bool isScaleUp = false;
  bool isScaleDown = false;

  void Fields(Platform::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // Switches the pulsed object off.
  void DisableThisObject();

 private:
  // One frame of a half pulse from `from` to `to`; true when it has ended.
  bool StepHalf(const Platform::Vec3& from, const Platform::Vec3& to);
};

}  // namespace Velmora
