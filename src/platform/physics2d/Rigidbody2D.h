// Rigidbody2D: marks the colliders of its object and of its descendants as moving, so
// their pairs report and they are tested every step. It carries no dynamics: objects
// move only by their transforms.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora::Platform {

class Rigidbody2D : public Component {
  VELMORA_COMPONENT(Rigidbody2D)
 public:
  bool isKinematic = true;  // kept for scene data; every body moves by its transform

  void Fields(FieldVisitor& f) override;  // "enabled", "isKinematic"
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Velmora::Platform
