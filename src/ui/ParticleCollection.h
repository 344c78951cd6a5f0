// One particle burst ready to play: the UI-placed object that carries it and its effect.
// Made by ParticleHandler, which takes it back 3 s after it plays, whatever the effect's
// own length.
#pragma once

#include "platform/DelayedCalls.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class ParticleSystem;
}

class ParticleHandler;

class ParticleCollection : public Platform::Component {
  VELMORA_COMPONENT(ParticleCollection)

 public:
  static constexpr float kLifeSeconds = 3;

  Platform::ObjectRef<Platform::Transform> particleObject;
  Platform::ObjectRef<Platform::ParticleSystem> partiSystem;

  void Fields(Platform::FieldVisitor& f) override;
  void OnDestroy() override;

  // Plays at the place of `t`, then stays there even if `t` moves away.
  void PlayParticle(Platform::Transform& t);
  // Plays at `pos`, an anchored position on the collection's canvas.
  void PlayParticle(Platform::Vec2 pos);

  bool isPlaying() const { return end_.IsPending(); }

 private:
  friend class ParticleHandler;
  void Play();
  void End();

  Platform::ObjectRef<ParticleHandler> handler_;  // takes it back; none: destroyed
  bool dnaKind_ = false;
  Platform::DelayedCallHandle end_;
};

}  // namespace Velmora
