// The nuron pop shown over a node when cells arrive: it grows for a second, then rises
// and fades for a second. Stepped by the EventHandler; each node has one, reused.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class SpriteRenderer;
}

class NuronFromNode : public Platform::Component {
  VELMORA_COMPONENT(NuronFromNode)

 public:
  Platform::ObjectRef<Platform::SpriteRenderer> nuronIcon;  // design data
  Platform::Color actualColor;
  bool isScaleRegistered = false;
  bool isFadeRegistered = false;
  float currentTime = 0;

  void Fields(Platform::FieldVisitor& f) override;
  void OnEnable() override;

  // Starts the pop from nothing.
  void Init();
  // Each does nothing unless its own animation is running.
  virtual void DoScale();
  virtual void Fade();
};

}  // namespace Velmora
