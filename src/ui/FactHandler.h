// The fact display: the design's facts one after another, thirty seconds each after a
// half-second gap. The index of the next fact is stored at once, so a restart moves on
// rather than repeating the fact last on screen.
#pragma once

#include "growth/FactData.h"
#include "platform/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class FactHandler : public Platform::Component {
  VELMORA_COMPONENT(FactHandler)

 public:
  static constexpr const char* kCurrentFactKey = "currentfact";
  static constexpr float kGapSeconds = 0.5f;
  static constexpr float kShowSeconds = 30;

  FactData facts;
  std::string factsAsset;
  Platform::ObjectRef<Platform::Text> typingText;
  Platform::ObjectRef<Platform::Image> bg;
  int currentFact = 0;

  // The stored index of the next fact; 0 when absent.
  static int CurrentStep();
  static void SetCurrentStep(int index);

  void Fields(Platform::FieldVisitor& f) override;
  void Start() override { Init(); }

  void Init();
  // One more rotation routine beside any running one.
  void StartTextEffect();

 private:
  Platform::Routine ShowFacts();
};

}  // namespace Velmora
