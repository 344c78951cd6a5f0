/*
 * Plays a two-part pop on one icon, driven by a shared clock and two flags. Init arms the growth,
 * DoScale runs it and then hands over to Fade, and Fade ends the pop; both steps have to be called
 * repeatedly for it to advance.
 */
#include "network/NuronFromNode.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace Velmora {

namespace {
constexpr float kPhaseSeconds = 1.0f;
constexpr Platform::Vec3 kRise{0, 0.5f, 0};  // over the fading second
}  // namespace

void NuronFromNode::Fields(Platform::FieldVisitor& f) {
  f("nuronIcon", nuronIcon);
}

void NuronFromNode::OnEnable() {
  // Keeps the design colour, because Fade overwrites the icon's alpha and Init needs the original
  // back.
  if (Platform::SpriteRenderer* icon = nuronIcon.Get()) actualColor = icon->color;
}

void NuronFromNode::Init() {
  if (Platform::SpriteRenderer* icon = nuronIcon.Get()) {
    icon->transform().SetLocalScale({0, 0, 0});
    icon->transform().SetLocalPosition({0, 0, 0});
    icon->color = actualColor;
  }
  currentTime = 0;
  isFadeRegistered = false;  // a pop restarted while fading starts over
  isScaleRegistered = true;
}

void NuronFromNode::DoScale() {
  if (!isScaleRegistered) return;
  currentTime += Platform::Time::DeltaTime();
  if (currentTime < kPhaseSeconds) {
    if (Platform::SpriteRenderer* icon = nuronIcon.Get()) {
      icon->transform().SetLocalScale(Platform::Vec3::One() *
                                      std::clamp(currentTime / kPhaseSeconds, 0.0f, 1.0f));
    }
    return;
  }
  isScaleRegistered = false;
  isFadeRegistered = true;
  // The fade uses the same clock, so it has to start again from zero.
  currentTime = 0;
}

void NuronFromNode::Fade() {
  if (!isFadeRegistered) return;
  currentTime += Platform::Time::DeltaTime();
  if (currentTime < kPhaseSeconds) {
    if (Platform::SpriteRenderer* icon = nuronIcon.Get()) {
      // Half a second in, alpha is 0.5 and the icon has risen 0.25. The rise is a rate per second,
      // not divided by kPhaseSeconds, so a longer phase would also lift the icon further.
      icon->color.a = 1 - currentTime / kPhaseSeconds;
      icon->transform().SetLocalPosition(kRise * currentTime);
    }
    return;
  }
  isFadeRegistered = false;
}

}  // namespace Velmora
