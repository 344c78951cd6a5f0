// The controller of one body region: its design data (DNA price and level of the region,
// node-upgrade and connection prices, cell interval), whether the region is locked or
// open, the stored list of its unlocked parts, the starting lock state of every part,
// and lookups of its parts and nodes by id. Each region has one controller, an object of
// one of the six classes in OrganControllers.h, which name the stored keys.
#pragma once

#include <string>
#include <vector>

#include "body/NodeBaseDate.h"
#include "body/PartState.h"
#include "core/IdleCurrency.h"
#include "core/IdleCurrencyPrefs.h"
#include "core/OrganOfBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class SpriteRenderer;
class Text;
}  // namespace Platform

class BodyPart;
class Node;

class BaseController : public Platform::Component {
  VELMORA_COMPONENT(BaseController)

 public:
  // Design data.
  OrganOfBody organType = OrganOfBody::None;
  int organUnlockCost_DNA = 0;
  int levelNumberToUnlock = 1;
  std::vector<Platform::ObjectRef<BodyPart>> allpartsInfo;
  int connectionCostPerUnit = 0;
  IdleCurrency node_firstUpgradeCost;
  float node_upgradeCostMultiplier = 1;
  float cellFrequency = 0;
  float deductionFactor = 0;
  NodeBaseDate nodeBaseData;
  Platform::ObjectRef<Platform::GameObject> lockUnlockUIRoot;
  Platform::ObjectRef<Platform::GameObject> nodeMainRoot;
  Platform::ObjectRef<Platform::SpriteRenderer> lockedLayer;
  Platform::ObjectRef<Platform::Transform> templateRoot;
  std::string nodeCommonUpgradeLevelPP;

  // Play state.
  int currentNodeUpgradeLevel = 0;
  IdleCurrency node_currentUpgradeCost;
  std::vector<std::string> listOfUnlockPart;  // part ids in decimal, in unlock order
  // Labels of the organ-locked display while it exists.
  Platform::ObjectRef<Platform::Text> unlockText;
  Platform::ObjectRef<Platform::Text> unlockCostText;
  Platform::ObjectRef<Platform::SpriteRenderer> unlockCostIcon;
  // Store keys of the region's open flag and unlocked-part list (set by the subclass).
  std::string organNamePP;
  std::string UnlockPartPP;

  // Stored values, read and written on every call. A missing key: the Head is open with
  // part 0 unlocked, every other region locked with nothing unlocked.
  bool IsUnlock() const;
  void SetIsUnlock(bool unlocked);
  std::string UnlockPart() const;
  void SetUnlockPart(const std::string& text);
  int NodeCommonUpgradeLevel() const;
  void SetNodeCommonUpgradeLevel(int level);

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;

  void ReadData();
  void Init();
  void SetValues();
  void IncreaseNodeUpgradeLevel();
  void SetupOrganLockedUI();
  // The player's tap on the organ-locked display.
  void OnClickUnlockByDNA();
  void UpdateUnlockByDNA_UI();
  void UpdateUnlockList(const std::string& str);
  void SaveData();
  void UpdateAllPartOnLevelUpdate();
  BodyPart* GetBodyPart(int id) const;
  Node* GetNode(int id) const;
  void CheckAllNodeOfSinglePart(int id);

  // Editing tools.
  void SetParent();
  void SetLockImages();
  void SetReadyToUnlockImages();
  void SetUnlockImages();

 private:
  void RequestForEveryPart(PartState state);
  Platform::ObjectRef<Platform::GameObject> organLockedDisplay_;
};

}  // namespace Velmora
