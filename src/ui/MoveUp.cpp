/*
 * Interpolates the object's local position from where Init found it to a target above, one step
 * per OnUpdateCalled, and deactivates the object on arrival. It is subscribed only between Init
 * and the last step, and a zero token means idle.
 */
#include "ui/MoveUp.h"

#include <algorithm>

#include "core/EventHandler.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Velmora {

void MoveUp::Fields(Platform::FieldVisitor& f) {
  f.NotNegative("totalTimeToMoveUp", totalTimeToMoveUp);
  f("isTarget_Y_Given", isTarget_Y_Given);
  f("target_Y_Position", target_Y_Position);
}

void MoveUp::Init() {
  obj = &transform();
  currentPosition = transform().localPosition();
  // The given value is a distance, not a height: from y 50 with 30 given, the rise ends at 80.
  const float rise = isTarget_Y_Given ? target_Y_Position : 100.0f;
  targetPosition = currentPosition + Platform::Vec3(0, rise, 0);
  // A second Init restarts the rise instead of stepping it twice per frame.
  Unsubscribe();
  currentTime = 0;
  token_ = EventHandler::OnUpdateCalled.Add(Platform::WhileAlive<&MoveUp::MoveUpSide>(*this));
}

void MoveUp::MoveUpSide() {
  currentTime += Platform::Time::DeltaTime();
  // A zero duration counts as finished, so the first step goes straight to the target without a
  // division by zero.
  rate = totalTimeToMoveUp > 0 ? currentTime / totalTimeToMoveUp : 1.0f;
  Platform::Transform* moved = obj.Get();
  if (rate < 1) {
    if (moved) {
      moved->SetLocalPosition(
          Platform::Vec3::Lerp(currentPosition, targetPosition, std::clamp(rate, 0.0f, 1.0f)));
    }
    return;
  }
  if (moved) moved->SetLocalPosition(targetPosition);
  Unsubscribe();
  currentTime = 0;
  gameObject().SetActive(false);
}

void MoveUp::Unsubscribe() {
  if (token_ != 0) EventHandler::OnUpdateCalled.Remove(token_);
  token_ = 0;
}

void MoveUp::OnDestroy() { Unsubscribe(); }

}  // namespace Velmora
