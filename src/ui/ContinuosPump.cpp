/*
 * Swings an object's scale between two sizes through a pair of flags that hand over to each other.
 * While isScaleUp or isScaleDown is set, Update runs StepHalf, which advances the shared
 * currentTime and reports the end of a half so that the flags can swap. Start sets neither flag,
 * so a pulse needs one of them set elsewhere.
 */
#include "ui/ContinuosPump.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Velmora {

void ContinuosPump::Fields(Platform::FieldVisitor& f) {
  f("_object", _object);
  f("isScaleUp", isScaleUp);
  f("isScaleDown", isScaleDown);
  f("canAssign", canAssign);
}

void ContinuosPump::Start() {
  waitTime = 5;
  timeToScale = 0.5f;
  currentTime = 0;
  actualScale = Platform::Vec3::One();
  targetScale = Platform::Vec3(1.1f, 1.1f, 1.1f);
}

// Needs a non-null _object, which Update checks first. At 0.25 of 0.5 seconds t is 0.5, so a rise
// from 1 to 1.1 stands at 1.05.
bool ContinuosPump::StepHalf(const Platform::Vec3& from, const Platform::Vec3& to) {
  Platform::Transform* pulsed = _object.Get();
  if (currentTime < timeToScale) {
    currentTime += Platform::Time::DeltaTime();
    const float t = timeToScale > 0 ? std::clamp(currentTime / timeToScale, 0.0f, 1.0f) : 1.0f;
    pulsed->SetLocalScale(Platform::Vec3::Lerp(from, to, t));
    return false;
  }
  pulsed->SetLocalScale(to);
  currentTime = 0;
  return true;
}

void ContinuosPump::Update() {
  // The frame that ends one half also takes the first step of the next, so a whole pulse
  // lasts exactly 2 × timeToScale.
  if (isScaleUp && _object.Get() && StepHalf(actualScale, targetScale)) {
    isScaleUp = false;
    isScaleDown = true;
  }
  if (isScaleDown && _object.Get() && StepHalf(targetScale, actualScale)) {
    isScaleDown = false;
    isScaleUp = true;
  }
  if (currentwaitTime < waitTime) {
    currentwaitTime += Platform::Time::DeltaTime();
  } else {
    currentwaitTime = 0;
    canAssign = !canAssign;
  }
}

void ContinuosPump::DisableThisObject() {
  if (Platform::Transform* pulsed = _object.Get()) pulsed->gameObject().SetActive(false);
}

}  // namespace Velmora
