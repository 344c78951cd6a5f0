// CanvasGroup: fades and switches off a whole part of a canvas. Its alpha multiplies the
// colours of every graphic below it (groups nest by multiplying); with interactable off
// the buttons below it cannot be pressed, and with blocksRaycasts off the UI ray cast
// passes through its graphics.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora::Platform {

class GameObject;

class CanvasGroup : public Component {
  VELMORA_COMPONENT(CanvasGroup)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void Fields(FieldVisitor& f) override;

  // Whether the enabled groups on `object` and above it allow interaction / ray casts.
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace Velmora::Platform
