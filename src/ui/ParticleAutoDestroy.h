// Destroys its object once its particle effect has died out, looking every tenth of a
// second, so a burst placed in a scene needs no timer of its own.
#pragma once

#include "platform/DelayedCalls.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class ParticleSystem;
}

class ParticleAutoDestroy : public Platform::Component {
  VELMORA_COMPONENT(ParticleAutoDestroy)

 public:
  Platform::ObjectRef<Platform::ParticleSystem> particles;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // True while the effect, or any effect below it, still shows particles.
  bool EffectAlive() const;

 private:
  void Check();

  Platform::DelayedCallHandle check_;
};

}  // namespace Velmora
