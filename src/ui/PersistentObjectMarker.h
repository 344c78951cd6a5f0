// Marks its object to survive scene loads (the audio and services objects).
#pragma once

#include "platform/scene/Component.h"

namespace Velmora {

class PersistentObjectMarker : public Platform::Component {
  VELMORA_COMPONENT(PersistentObjectMarker)

 public:
  void Awake() override;
};

}  // namespace Velmora
