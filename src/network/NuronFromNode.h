// The nuron pop shown over a node when cells arrive. Stepped by the EventHandler.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora {

class NuronFromNode : public Platform::Component {
  VELMORA_COMPONENT(NuronFromNode)

 public:
  // Each does nothing unless its own animation is running.
  virtual void DoScale() {}
  virtual void Fade() {}
};

}  // namespace Velmora
