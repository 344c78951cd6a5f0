// The scene's holder of the network's object templates: the permanent connection line
// (with its "Square_Mask" child, for lines touching an incomplete part), the line used
// once both parts are complete, and the travelling cell. Touch handling joins it later.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora {

class NodeHandller : public Platform::Component {
  VELMORA_COMPONENT(NodeHandller)

 public:
  static NodeHandller* Instance;

  // Lines lie along their local +x axis, one unit long.
  Platform::ObjectTemplate connectionLineTemplate;
  Platform::ObjectTemplate completedLineTemplate;
  Platform::ObjectTemplate cellTemplate;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override { Instance = this; }
  void OnDestroy() override;
};

}  // namespace Velmora
