// The play field's own screen interface: the price label shown at the node under a
// dragging finger, the not-enough-nuron pop, the release check that pays for and makes a
// drag's connections, and the conversion of world positions to canvas positions.
#pragma once

#include <vector>

#include "platform/Callbacks.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class Node;

class GamePlayUI : public Platform::Component {
  VELMORA_COMPONENT(GamePlayUI)

 public:
  // Sound: the nodeConnectionFail sound, played with every not-enough-nuron pop.
  static Platform::Callbacks<> onNodeConnectionFail;

  Platform::ObjectRef<Platform::RectTransform> connectionCostUIRef;
  Platform::ObjectRef<Platform::Text> costText;
  Platform::ObjectRef<Platform::GameObject> cross_ConnectionCost;
  Platform::ObjectRef<Platform::Transform> gamePlayPanel;
  bool isDisabled = false;  // the label has finished hiding
  Platform::ObjectTemplate notEnoughNuronPre;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // Grows the label in at `node` with the price, red with the cross when the balance is
  // below it. A price of 0 or less shows nothing.
  void EnableConnectionCostAtNode(Platform::Transform& node, float cost);
  void DisableConnectionCostAtNode();
  // Where `worldObject` appears on the root canvas, measured from its centre.
  Platform::Vec2 GetWorldScreenPoint(const Platform::Transform& worldObject) const;
  // Release over `node`: pays and connects when the balance is above the price and the
  // line is white; shows the pop when the balance is not above the price.
  void CheckAndDrawFinalLine(Node& node);
  void InstantiateNotEnoughNuron(const Platform::Transform& worldObject);

  // The pops made so far, showing or waiting to be shown again.
  size_t notEnoughNuronPopCount() const { return pops_.size(); }

  static void ResetStatics();

 private:
  void TweenLabelScale(float to);

  std::vector<Platform::ObjectRef<Platform::GameObject>> pops_;
  Platform::Callbacks<Node&, float>::Token nodeLabelToken_ = 0;
};

}  // namespace Velmora
