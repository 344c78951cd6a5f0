/*
 * Keeps two pools of particle bursts, one per template, and hands out an idle burst before making
 * a new one. GenerateParticle and GenerateDNAParticle share Generate and stamp the burst with its
 * kind; Recycle reads that stamp to return it to the right pool. A body part's DNA event reaches
 * PlayDnaBurst through the subscription made in Awake and dropped in OnDestroy.
 */
#include "ui/ParticleHandler.h"

#include "body/BodyPart.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "ui/GamePlayUI.h"
#include "ui/ParticleCollection.h"

namespace Velmora {

ParticleHandler* ParticleHandler::Instance = nullptr;

void ParticleHandler::Fields(Platform::FieldVisitor& f) {
  f("particleObjectPre", particleObjectPre);
  f("dna_particleObjectPre", dna_particleObjectPre);
}

void ParticleHandler::Awake() {
  if (!Instance) Instance = this;
  Platform::ObjectRef<ParticleHandler> self(this);
  dnaToken_ = BodyPart::onPlayDnaBurst.Add([self](BodyPart& part) {
    // Each handler subscribes, but only the one held in Instance answers, so a second handler in
    // the scene does not double the burst.
    if (ParticleHandler* handler = self.Get(); handler && handler == Instance) {
      handler->PlayDnaBurst(part);
    }
  });
}

void ParticleHandler::OnDestroy() {
  // Destroying a handler that never became Instance must leave the active one in place.
  if (Instance == this) Instance = nullptr;
  if (dnaToken_ != 0) BodyPart::onPlayDnaBurst.Remove(dnaToken_);
  dnaToken_ = 0;
}

ParticleCollection* ParticleHandler::GenerateParticle() {
  ParticleCollection* made = Generate(particleObjectPre, upgrade_);
  if (made) made->dnaKind_ = false;
  return made;
}

ParticleCollection* ParticleHandler::GenerateDNAParticle() {
  ParticleCollection* made = Generate(dna_particleObjectPre, dna_);
  if (made) made->dnaKind_ = true;
  return made;
}

ParticleCollection* ParticleHandler::Generate(const Platform::ObjectTemplate& source,
                                              Kind& kind) {
  // Takes the most recently recycled burst first and drops references whose object is gone. With
  // two bursts out at once made_ reaches 2; after both come back, the next request reuses one and
  // made_ stays 2.
  while (!kind.idle.empty()) {
    ParticleCollection* reused = kind.idle.back().Get();
    kind.idle.pop_back();
    if (!reused) continue;  // destroyed by someone else meanwhile
    reused->gameObject().SetActive(true);
    return reused;
  }
  if (source.empty()) return nullptr;
  Platform::GameObject& copy = Platform::World::Current().Instantiate(source, &transform());
  auto* collection = copy.GetComponent<ParticleCollection>();
  if (!collection) {
    copy.world().Destroy(copy);
    return nullptr;
  }
  // Set only on a new copy; a reused burst still carries it from when it was made.
  collection->handler_ = this;
  ++made_;
  return collection;
}

void ParticleHandler::Recycle(ParticleCollection& collection) {
  collection.end_.Cancel();
  collection.gameObject().SetActive(false);
  Kind& kind = collection.dnaKind_ ? dna_ : upgrade_;
  kind.idle.emplace_back(&collection);
}

void ParticleHandler::PlayDnaBurst(BodyPart& part) {
  const GamePlayUI* ui = nullptr;
  Platform::World::Current().ForEach<GamePlayUI>([&](GamePlayUI& found) {
    if (!ui) ui = &found;
  });
  // Checked before a burst is requested, so none is switched on without a point to play at.
  if (!ui) return;
  if (ParticleCollection* burst = GenerateDNAParticle()) {
    burst->PlayParticle(ui->GetWorldScreenPoint(part.transform()));
  }
}

void ParticleHandler::ResetStatics() { Instance = nullptr; }

}  // namespace Velmora
