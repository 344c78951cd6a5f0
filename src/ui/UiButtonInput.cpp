/*
 * Turns a finger press and release into a button press by comparing the buttons found at both
 * points.
 */
#include "ui/UiButtonInput.h"

#include "platform/render/Graphic.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRaycast.h"

namespace Velmora {

Platform::Button* UiButtonInput::ButtonAt(Platform::Vec2 screenPoint) {
  const std::vector<Platform::Graphic*> hits = Platform::RaycastUi(screenPoint);
  // Only the front hit counts, so a graphic lying over a button blocks it unless that graphic is
  // the button's own or its descendant.
  if (hits.empty()) return nullptr;
  for (Platform::Transform* t = &hits.front()->transform(); t; t = t->parent()) {
    if (auto* button = t->gameObject().GetComponent<Platform::Button>()) return button;
  }
  return nullptr;
}

void UiButtonInput::OnDown(Platform::Vec2 screenPoint) { pressed_ = ButtonAt(screenPoint); }

bool UiButtonInput::OnUp(Platform::Vec2 screenPoint) {
  Platform::Button* down = pressed_.Get();
  // Cleared before any return, so one press cannot serve two releases.
  pressed_.Reset();
  if (!down || ButtonAt(screenPoint) != down) return false;
  return down->Press();
}

}  // namespace Velmora
