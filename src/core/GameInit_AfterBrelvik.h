// The loader object: loads the game scene in the background and shows the load
// percentage, letting the scene activate at 90%.
#pragma once

#include "platform/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Text.h"

namespace Velmora {

class GameInit_AfterBrelvik : public Platform::Component {
  VELMORA_COMPONENT(GameInit_AfterBrelvik)

 public:
  static constexpr const char* kGameSceneName = "GamePlay";

  Platform::ObjectRef<Platform::Text> percentage;

  void Fields(Platform::FieldVisitor& f) override { f("percentage", percentage); }
  void OnEnable() override { Init(); }
  void Init();

 private:
  Platform::Routine LoadGameScene();
  Platform::RoutineHandle loading_;
};

}  // namespace Velmora
