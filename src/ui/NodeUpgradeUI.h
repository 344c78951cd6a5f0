// The node upgrade popup: opened next to a tapped node, it shows the node's level, the
// price its region asks for the next node upgrade and the upgrade button. Paying raises
// the region's counter at once and the node's own level 0.2 s later, once the popup has
// closed. It also carries the tutorial's first node-upgrade step.
#pragma once

#include "core/IdleCurrency.h"
#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class BaseController;
class Node;

class NodeUpgradeUI : public Platform::Component {
  VELMORA_COMPONENT(NodeUpgradeUI)

 public:
  enum class NodeUpgradeUIType : int { EnoughNuron = 0, NotEnoughNuron = 1 };

  static constexpr int kMaxLevel = 2;
  static constexpr float kTweenSeconds = 0.2f;
  static constexpr float kLevelRaiseDelay = 0.2f;

  // Sound: the line-connect sound with a medium haptic impact, at every paid upgrade.
  static Platform::Callbacks<> onUpgradeSound;

  Platform::ObjectRef<Platform::RectTransform> _object;
  Platform::ObjectRef<Platform::GameObject> bg;
  Platform::ObjectRef<Platform::GameObject> maxedbg;
  Platform::ObjectRef<Platform::Image> x3icon;
  Platform::ObjectRef<Platform::Image> icon;
  Platform::ObjectRef<Platform::Text> updradeLableText;
  Platform::ObjectRef<Platform::Text> costText;
  Platform::ObjectRef<Platform::Text> currentLeveltext;
  Platform::ObjectRef<Platform::Text> xLeveltext;
  Platform::ObjectRef<Platform::Button> upgradeButton;
  Platform::ObjectRef<Node> _node;
  bool isDisabled = true;
  NodeUpgradeUIType currentUpgradeUIType = NodeUpgradeUIType::EnoughNuron;
  Platform::ObjectTemplate handPre;
  Platform::ObjectRef<Platform::GameObject> _hand;
  Platform::Callbacks<> OnEnoughMoney;
  Platform::Callbacks<> OnUpgradeNode;
  int currentNodeLevel = 0;
  IdleCurrency upgradeCost;
  Platform::ObjectRef<BaseController> controller;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void EnableNodeUpgradeAtNode(Node& node);
  void DisableNodeUpgradeUI();
  void Operate();
  void UpdateNodeUpgradeUI();
  void UpdateUI();
  void UpdateLevelAndCost();
  void UpdateEnoughNuron();
  void UpdateNotEnoughNuron();
  void UpdateMax();
  void OnClickUpgrade();
  void CheckAndPlayNodeUpgradeTutorial();
  void InstantiateNodeUpgradeTuto();
  void DestroyHand();

  // Raises at once every node level still waiting for its fifth of a second. The store's
  // flushes call it first, and so does the end of a session, so that a saved game never
  // holds a paid upgrade without the node's level.
  static void FinishPendingLevelRaises();

  static void ResetStatics();

 private:
  void TweenScale(float to);
  void TintLook(float shade);

  Platform::Callbacks<Node&>::Token openToken_ = 0;
  Platform::Callbacks<>::Token closeToken_ = 0;
  Platform::Callbacks<>::Token destroyHandToken_ = 0;
};

}  // namespace Velmora
