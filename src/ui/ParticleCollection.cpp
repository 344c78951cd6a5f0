#include "ui/ParticleCollection.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "ui/ParticleHandler.h"

namespace Velmora {

void ParticleCollection::Fields(Platform::FieldVisitor& f) {
  f("particleObject", particleObject);
  f("partiSystem", partiSystem);
}

void ParticleCollection::OnDestroy() { end_.Cancel(); }

void ParticleCollection::PlayParticle(Platform::Transform& t) {
  // Onto t's origin but kept under the collection: the burst stays where it began when t
  // moves on. A round trip through t's children would lose the place of a UI carrier,
  // whose anchored position is re-read against each new parent.
  if (Platform::Transform* carrier = particleObject.Get()) {
    // A fresh copy's first layout would put it back at its anchors afterwards.
    if (auto* rect = carrier->gameObject().GetComponent<Platform::RectTransform>()) rect->Sync();
    carrier->SetPosition(t.position());
  }
  Play();
}

void ParticleCollection::PlayParticle(Platform::Vec2 pos) {
  if (Platform::Transform* carrier = particleObject.Get()) {
    if (auto* rect = carrier->gameObject().GetComponent<Platform::RectTransform>()) {
      rect->SetAnchoredPosition(pos);
    } else {
      carrier->SetLocalPosition(Platform::Vec3(pos.x, pos.y, 0));
    }
  }
  Play();
}

void ParticleCollection::Play() {
  if (Platform::ParticleSystem* effect = partiSystem.Get()) {
    effect->gameObject().SetActive(true);
    effect->Play();
  }
  end_.Cancel();
  end_ = Platform::DelayedCalls::After(gameObject().id(), kLifeSeconds,
                                       Platform::WhileAlive<&ParticleCollection::End>(*this));
}

void ParticleCollection::End() {
  if (ParticleHandler* handler = handler_.Get()) {
    handler->Recycle(*this);
    return;
  }
  gameObject().world().Destroy(gameObject());
}

}  // namespace Velmora
