// Lives in the loader scene: starts the publisher SDK and, once it reports ready,
// switches the loader object on.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class BrelvikInit : public Platform::Component {
  VELMORA_COMPONENT(BrelvikInit)

 public:
  Platform::ObjectRef<Platform::GameObject> GameInitObject;

  void Fields(Platform::FieldVisitor& f) override { f("GameInitObject", GameInitObject); }
  void Awake() override;
  void OnBrelvikReady();
};

}  // namespace Velmora
