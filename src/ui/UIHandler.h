// The screen interface's hub: the root canvas and the panels other subsystems reach
// through Instance.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Canvas;
}

class GamePlayUI;

class UIHandler : public Platform::Component {
  VELMORA_COMPONENT(UIHandler)

 public:
  // The first UIHandler set up keeps it.
  static UIHandler* Instance;

  Platform::ObjectRef<Platform::Canvas> canvasRoot;
  Platform::ObjectRef<GamePlayUI> gamePlayUI;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Velmora
