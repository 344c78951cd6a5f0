// Floats its object upwards once per Init(), then switches the object off. Stepped by the
// game's per-frame dispatcher rather than a frame hook of its own, so an idle pop costs
// nothing.
#pragma once

#include "platform/Callbacks.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class MoveUp : public Platform::Component {
  VELMORA_COMPONENT(MoveUp)

 public:
  Platform::Vec3 targetPosition;
  Platform::Vec3 currentPosition;
  float totalTimeToMoveUp = 1;
  bool isTarget_Y_Given = false;
  float target_Y_Position = 0;
  Platform::ObjectRef<Platform::Transform> obj;
  float currentTime = 0;
  float rate = 0;

  void Fields(Platform::FieldVisitor& f) override;
  void OnDestroy() override;

  // Starts the rise from where the object is now: 100 units up, or target_Y_Position up
  // when isTarget_Y_Given.
  void Init();
  // One frame of the rise.
  void MoveUpSide();

  bool isMoving() const { return token_ != 0; }

 private:
  void Unsubscribe();

  Platform::Callbacks<>::Token token_ = 0;
};

}  // namespace Velmora
