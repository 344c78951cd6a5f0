// The bottom bar: the two global upgrade buttons (cell speed and earning per cell). Their
// labels change at start and after each purchase; their backgrounds follow the balance
// once a second; the buttons spend at once.
#pragma once

#include <vector>

#include "platform/Callbacks.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class EarningUpgradeInfo;
class SpeedUpgradeInfo;

class BottomHUD : public Platform::Component {
  VELMORA_COMPONENT(BottomHUD)

 public:
  // Sound: the tap sound with a medium haptic impact, at every press of either button.
  static Platform::Callbacks<> onUpgradeButtonTap;

  Platform::ObjectRef<Platform::GameObject> speedButtonRoot;
  Platform::ObjectRef<Platform::GameObject> earningButtonRoot;
  Platform::ObjectRef<Platform::Button> speedButton;
  Platform::ObjectRef<Platform::Button> earningButton;
  Platform::ObjectRef<Platform::Image> speedButtonImage;
  Platform::ObjectRef<Platform::Image> earningButtonImage;
  Platform::Sprite bgEnableSprite;
  Platform::Sprite bgDisableSprite;
  Platform::ObjectRef<Platform::Text> speedPercentage;
  Platform::ObjectRef<Platform::Text> speedDiff;
  Platform::ObjectRef<Platform::Text> speedUpgradeCost;
  Platform::ObjectRef<Platform::Text> earningPercentage;
  Platform::ObjectRef<Platform::Text> earningDiff;
  Platform::ObjectRef<Platform::Text> earningUpgradeCost;
  Platform::ObjectRef<Platform::Image> speedUpgradeCostIcon;
  Platform::ObjectRef<Platform::Image> earningUpgradeCostIcon;
  Platform::ObjectTemplate upgradeButtonParticlePre;
  Platform::ObjectTemplate notEnoughNuronParticle;

  // The progression's records, taken at Init; the bar never owns them.
  SpeedUpgradeInfo* speedUpgradeInfo = nullptr;
  EarningUpgradeInfo* earningUpgradeInfo = nullptr;

  void Fields(Platform::FieldVisitor& f) override;
  void OnEnable() override;
  void Start() override { Init(); }

  void Init();
  void Operate();
  void UpdateSpeedButtonUI();
  void UpdateEarningButtonUI();
  void OnClickSpeedUpgrade();
  void OnClickEarningUpgrade();
  void InstantiateNuronParticle(Platform::Transform& parent);
  void InstantiateNotEnoughNuronParticle(Platform::Transform& parent);

  static void ResetStatics();

 private:
  Platform::GameObject& AddEffect(const Platform::ObjectTemplate& effect, Platform::Transform& parent);

  // Effects still alive; finished ones (switched off) are removed at the next press, so
  // a player hammering a button does not pile up hidden copies.
  std::vector<Platform::ObjectRef<Platform::GameObject>> effects_;
};

}  // namespace Velmora
