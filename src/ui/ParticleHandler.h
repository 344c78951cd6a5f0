// Hands out particle bursts made from the scene's two templates: the upgrade burst and the
// DNA burst. A burst that has played is switched off and kept for the next request rather
// than destroyed, so a long session makes each kind only as often as bursts overlap.
// Plays the DNA burst over a body part when it is unlocked with its DNA reward.
#pragma once

#include <vector>

#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora {

class BodyPart;
class ParticleCollection;

class ParticleHandler : public Platform::Component {
  VELMORA_COMPONENT(ParticleHandler)

 public:
  static ParticleHandler* Instance;

  Platform::ObjectTemplate particleObjectPre;
  Platform::ObjectTemplate dna_particleObjectPre;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // A burst under the handler's object, ready for PlayParticle; nullptr without a template.
  ParticleCollection* GenerateParticle();
  ParticleCollection* GenerateDNAParticle();

  // Takes back a burst that has played.
  void Recycle(ParticleCollection& collection);
  // Bursts made from the templates so far, of both kinds (tests, diagnostics).
  int madeCount() const { return made_; }

  static void ResetStatics();

 private:
  struct Kind {
    std::vector<Platform::ObjectRef<ParticleCollection>> idle;
  };
  ParticleCollection* Generate(const Platform::ObjectTemplate& source, Kind& kind);
  void PlayDnaBurst(BodyPart& part);

  Kind upgrade_;
  Kind dna_;
  int made_ = 0;
  Platform::Callbacks<BodyPart&>::Token dnaToken_ = 0;
};

}  // namespace Velmora
