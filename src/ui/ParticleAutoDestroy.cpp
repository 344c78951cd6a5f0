/*
 * Polls the particle effects on the object and below it, and destroys the object once they are
 * finished. The polling runs only while the object is active and starts afresh at each activation.
 */
#include "ui/ParticleAutoDestroy.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora {

namespace {
constexpr float kCheckSeconds = 0.1f;
}

void ParticleAutoDestroy::OnEnable() {
  particles = gameObject().GetComponent<Platform::ParticleSystem>();
  // Without a particle system on the object itself no check is scheduled, so this component never
  // destroys it.
  if (!particles.Get()) return;
  check_.Cancel();
  check_ = Platform::DelayedCalls::Repeat(gameObject().id(), kCheckSeconds, kCheckSeconds,
                                          Platform::WhileAlive<&ParticleAutoDestroy::Check>(*this));
}

// A switched-off object keeps still, as a stopped routine would.
void ParticleAutoDestroy::OnDisable() { check_.Cancel(); }
void ParticleAutoDestroy::OnDestroy() { check_.Cancel(); }

bool ParticleAutoDestroy::EffectAlive() const {
  const Platform::ParticleSystem* own = particles.Get();
  if (!own || !own->isPlaying()) return false;
  for (const Platform::ParticleSystem* effect :
       gameObject().GetComponentsInChildren<Platform::ParticleSystem>()) {
    if (effect->IsAlive()) return true;
  }
  return false;
}

void ParticleAutoDestroy::Check() {
  if (EffectAlive()) return;
  // Stopped before the destroy request, so no further check can ask for the same object again.
  check_.Cancel();
  gameObject().world().Destroy(gameObject());
}

}  // namespace Velmora
