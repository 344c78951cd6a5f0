// Destroys its object _time seconds after each activation: short-lived decorations that
// need no owner to clean them up.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora {

class ObjAutoDestroy : public Platform::Component {
  VELMORA_COMPONENT(ObjAutoDestroy)

 public:
  float _time = 1;  // seconds

  void Fields(Platform::FieldVisitor& f) override;
  void OnEnable() override;
};

}  // namespace Velmora
