// The play field's touch handler and the scene's holder of the network's object templates.
// It decides whether a finger on the body taps a node, drags a line out of one, or presses
// a button placed in the world; it holds the permanent connection line (with its
// "Square_Mask" child, for lines touching an incomplete part), the line used once both
// parts are complete, and the travelling cell.
#pragma once

#include "platform/Callbacks.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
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

  // Sound and haptics: a tap on a node (the TapSound sound, a medium impact).
  static Platform::Callbacks<> onTapFeedback;
  // Node upgrade popup: hide it (a press away from the node it shows, or a drag).
  static Platform::Callbacks<> onDisableNodeUpgradeUI;

  // Touch handling.
  Platform::ObjectRef<Platform::Transform> lineStartPoint;  // the node the press began on
  int layerMask = 1 << 8;  // the layers the node queries of a move and a release look at
  bool isOverUIObject = false;  // the gesture began over screen interface
  Platform::Vec2 downPOsi;      // screen point where an in-world button press began
  Platform::Vec2 holdPOsi;      // and at its last move
  float holdTimeOnNode = 0;     // seconds of moving frames the dragging finger spent on nodes
  float holdThresoldTime = 0.005f;

  // A finger went down, moved, was lifted (the input manager calls these).
  void OnUnitClickDown();
  void OnHoldUnit();
  void OnUnitClickUp();
  // Whether the pointer is over an element of the screen interface (layer 5).
  bool IsPointerOverUIObject() const;

  // Empties the hooks (a new game scene, or a test).
  static void ResetStatics();

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Velmora
