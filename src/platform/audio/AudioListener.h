// AudioListener: the scene's ears. Sound is heard while a listener is active and enabled;
// switching the last one off silences every source without stopping any.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora::Platform {

class AudioListener : public Component {
  VELMORA_COMPONENT(AudioListener)

 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Velmora::Platform
