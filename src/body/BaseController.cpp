/*
 * Runs one region of the body: whether it is open, which of its parts are unlocked, and the node
 * upgrade level its parts share, all kept in Prefs. Init shows either the locked display with its
 * DNA price or the region's parts. It takes the unlocked parts from listOfUnlockPart, which
 * ReadData fills from the store, so ReadData has to come first. Paying on the locked display
 * stores the region as open and runs Init again, which swaps the display for the parts.
 */
#include "body/BaseController.h"

#include <algorithm>

#include "body/BodyPart.h"
#include "body/BodyPartResources.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "network/Node.h"
#include "network/NodedataToSave.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/GrowthFactor.h"
#include "progression/LockUnlockDataHandler.h"
#include "progression/RoundPrice.h"

namespace Velmora {

namespace {

// A reference that is unset or whose object is gone is skipped.
void SetObjectActive(const Platform::ObjectRef<Platform::GameObject>& object, bool active) {
  if (Platform::GameObject* o = object.Get()) o->SetActive(active);
}

// Null when either the path or the component is missing, so callers must check before use.
template <class T>
T* ComponentAt(Platform::GameObject& root, std::string_view path) {
  Platform::Transform* found = root.transform().Find(path);
  return found ? found->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void BaseController::Fields(Platform::FieldVisitor& f) {
  f("organType", organType);
  f.NotNegative("organUnlockCost_DNA", organUnlockCost_DNA);
  f.NotNegative("levelNumberToUnlock", levelNumberToUnlock);
  f("allpartsInfo", allpartsInfo);
  f.NotNegative("connectionCostPerUnit", connectionCostPerUnit);
  f("node_firstUpgradeCost", node_firstUpgradeCost);
  f.NotNegative("node_upgradeCostMultiplier", node_upgradeCostMultiplier);
  f.NotNegative("cellFrequency", cellFrequency);
  f.NotNegative("deductionFactor", deductionFactor);
  f("nodeBaseData", nodeBaseData);
  f("lockUnlockUIRoot", lockUnlockUIRoot);
  f("nodeMainRoot", nodeMainRoot);
  f("lockedLayer", lockedLayer);
  f("templateRoot", templateRoot);
  f("nodeCommonUpgradeLevelPP", nodeCommonUpgradeLevelPP);
}

void BaseController::Awake() {
  if (nodeCommonUpgradeLevelPP.empty()) {
    Platform::Log::Write(gameObject().Path() +
                         ": BaseController.nodeCommonUpgradeLevelPP is empty; the region's "
                         "node-upgrade level shares the empty key");
  }
}

// With nothing stored, the Head counts as open and the other regions as locked, so a new game has
// a region to play in.
bool BaseController::IsUnlock() const {
  const int fallback = organType == OrganOfBody::Head ? 1 : 0;
  return Platform::Prefs::GetInt(organNamePP, fallback) == 1;
}

void BaseController::SetIsUnlock(bool unlocked) {
  Platform::Prefs::SetInt(organNamePP, unlocked ? 1 : 0);
}

// The Head's default "0" makes the part with id 0 unlocked in a new game.
std::string BaseController::UnlockPart() const {
  return Platform::Prefs::GetString(UnlockPartPP, organType == OrganOfBody::Head ? "0" : "");
}

void BaseController::SetUnlockPart(const std::string& text) {
  Platform::Prefs::SetString(UnlockPartPP, text);
}

// The stored number as it is; SetValues brings it into range before it is used for prices.
int BaseController::NodeCommonUpgradeLevel() const {
  return Platform::Prefs::GetInt(nodeCommonUpgradeLevelPP, 0);
}

void BaseController::SetNodeCommonUpgradeLevel(int level) {
  Platform::Prefs::SetInt(nodeCommonUpgradeLevelPP, level);
}

void BaseController::ReadData() {
  // Empty pieces are kept: a region whose text started empty reads as [""] and stores
  // ",5,7" after two unlocks. An empty id never matches a part.
  listOfUnlockPart.clear();
  const std::string text = UnlockPart();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // At the last piece `comma` is npos, and substr cuts the oversized count to what is left.
    // "0,3,5" gives "0", "3" and "5".
    listOfUnlockPart.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// Brings the scene in line with the stored state and may run again at any change of it. A locked
// region returns early and leaves its parts' states untouched.
void BaseController::Init() {
  if (!IsUnlock()) {
    SetObjectActive(lockUnlockUIRoot, false);
    SetObjectActive(nodeMainRoot, false);
    if (Platform::SpriteRenderer* layer = lockedLayer.Get()) layer->gameObject().SetActive(true);
    SetupOrganLockedUI();
    return;
  }
  SetObjectActive(lockUnlockUIRoot, true);
  SetObjectActive(nodeMainRoot, true);
  if (Platform::SpriteRenderer* layer = lockedLayer.Get()) layer->gameObject().SetActive(false);
  if (Platform::GameObject* display = organLockedDisplay_.Get()) {
    Platform::World::Current().Destroy(*display);
  }
  // The reference is cleared along with the display, so a later Init finds nothing to destroy.
  organLockedDisplay_.Reset();
  SetValues();

  for (const auto& ref : allpartsInfo) {
    BodyPart* part = ref.Get();
    if (!part) continue;
    // Ids are compared as text, the form they are stored in: part 5 matches "5" but not "05".
    const bool unlocked = std::find(listOfUnlockPart.begin(), listOfUnlockPart.end(),
                                    std::to_string(part->uniqueId)) != listOfUnlockPart.end();
    part->UpdateUIPartStat(unlocked ? PartState::Unlock : PartState::Locked);
  }
  // Has to follow the loop: it passes over locked parts, so each part needs its state from the
  // list first.
  UpdateAllPartOnLevelUpdate();
}

// Gives the upper bound to which SetValues holds the shared level.
int BaseController::TopNodeUpgradeLevel() const {
  // Every node upgrade of the region counts once, and each node takes at most
  // kMaxUpgradeLevel of them. Nodes are counted under nodeRoot, since a part that has not
  // been enabled yet has not listed its nodes.
  int nodes = 0;
  for (const auto& ref : allpartsInfo) {
    BodyPart* part = ref.Get();
    Platform::Transform* root = part ? part->nodeRoot.Get() : nullptr;
    if (!root) continue;
    // Looks at direct children only; a node nested deeper under nodeRoot is not counted.
    for (Platform::Transform* child : root->children()) {
      if (child->gameObject().GetComponent<Node>()) ++nodes;
    }
  }
  return nodes * NodedataToSave::kMaxUpgradeLevel;
}

// Derives the level and the next price from the store. The price comes from the clamped level, so
// a stored level above the top cannot push it past the top level's price.
void BaseController::SetValues() {
  currentNodeUpgradeLevel = nodeUpgradeLevelCheck_.Clamp(
      nodeCommonUpgradeLevelPP, NodeCommonUpgradeLevel(), 0, TopNodeUpgradeLevel());
  node_currentUpgradeCost = RoundPrice(
      node_firstUpgradeCost * GrowthFactor(node_upgradeCostMultiplier, currentNodeUpgradeLevel));
}

// Raises and stores the level only. node_currentUpgradeCost keeps the old level's price until
// SetValues runs.
void BaseController::IncreaseNodeUpgradeLevel() {
  currentNodeUpgradeLevel += 1;
  SetNodeCommonUpgradeLevel(currentNodeUpgradeLevel);
}

// Builds the locked display from the template under templateRoot and keeps references to its icon
// and texts, which UpdateUnlockByDNA_UI tints later.
void BaseController::SetupOrganLockedUI() {
  BodyPartResources* resources = BodyPartResources::Instance;
  Platform::Transform* root = templateRoot.Get();
  // Without the resources, the template or the root, the region stays locked with no display, and
  // so with no button to open it.
  if (!resources || resources->orgenLockedUITemplate.empty() || !root) {
    Platform::Log::Write(gameObject().Path() +
                         ": no organ-locked display (templateRoot or the template is missing)");
    return;
  }
  // A second Init while locked replaces the display instead of stacking another.
  if (Platform::GameObject* old = organLockedDisplay_.Get())
    Platform::World::Current().Destroy(*old);
  Platform::GameObject& display = Platform::World::Current().Instantiate(
      resources->orgenLockedUITemplate, root, Platform::Vec3(0, 0, 0));
  organLockedDisplay_ = &display;
  // These paths must match the child names inside the template. A wrong one leaves the reference
  // null, and that piece is neither filled nor tinted.
  unlockCostIcon = ComponentAt<Platform::SpriteRenderer>(display, "bg/DNA");
  unlockCostText = ComponentAt<Platform::Text>(display, "bg/Cost");
  unlockText = ComponentAt<Platform::Text>(display, "bg/UnlockText");
  if (Platform::Text* cost = unlockCostText.Get()) {
    cost->SetText(FormatNumber(organUnlockCost_DNA, "##"));
  }
  // The button belongs to the display just built, so each rebuild has to add the listener again.
  if (auto* button = display.GetComponentInChildren<Platform::Button>(true)) {
    button->onClick.AddListener(Platform::WhileAlive<&BaseController::OnClickUnlockByDNA>(*this));
  }
}

// Opens the region for DNA. The checks come before any change, so a refused tap leaves both the
// region and the DNA as they were.
void BaseController::OnClickUnlockByDNA() {
  GameCurrencyHandler* currency = GameCurrencyHandler::Instance;
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  // An open region has nothing left to buy; a second tap must not take DNA again.
  if (!currency || !progression || IsUnlock()) return;
  // Having exactly the price is enough: at a cost of 50, 50 DNA passes and 49 does not. The level
  // test below works the same way.
  if (GameCurrencyHandler::dna() < organUnlockCost_DNA) return;
  if (progression->CurrentLevel() < levelNumberToUnlock) return;
  // Must come before Init, which reads this flag to choose between the locked display and the
  // parts.
  SetIsUnlock(true);
  Init();
  if (GameManager::Instance) GameManager::Instance->UpdateAllPart();
  currency->UpdateDNA(organUnlockCost_DNA, true);
}

// Tints by the same DNA comparison as the tap, so the colour and the purchase agree on the price.
// The level requirement does not affect the tint.
void BaseController::UpdateUnlockByDNA_UI() {
  BodyPartResources* resources = BodyPartResources::Instance;
  if (!resources) return;
  const Platform::Color tint = GameCurrencyHandler::dna() < organUnlockCost_DNA
                                   ? resources->disabledColor
                                   : resources->enabledColor;
  if (Platform::SpriteRenderer* icon = unlockCostIcon.Get()) icon->color = tint;
  if (Platform::Text* cost = unlockCostText.Get()) cost->color = tint;
}

// Adds an id once; a repeated one returns before anything is written.
void BaseController::UpdateUnlockList(const std::string& str) {
  if (std::find(listOfUnlockPart.begin(), listOfUnlockPart.end(), str) != listOfUnlockPart.end()) {
    return;
  }
  listOfUnlockPart.push_back(str);
  SaveData();
}

// The reverse of ReadData: "", "5" and "7" become ",5,7", which reads back as the same three
// pieces. An id must not contain a comma, or it would come back as two.
void BaseController::SaveData() {
  std::string text;
  for (std::size_t i = 0; i < listOfUnlockPart.size(); ++i) {
    if (i > 0) text += ',';
    text += listOfUnlockPart[i];
  }
  SetUnlockPart(text);
}

// Rechecks the parts that are unlocked or ready to unlock, in the order of allpartsInfo; parts in
// another state are passed over.
void BaseController::UpdateAllPartOnLevelUpdate() {
  // States changed earlier in the pass are seen by later parts of the same pass.
  for (const auto& ref : allpartsInfo) {
    BodyPart* part = ref.Get();
    if (part &&
        (part->partState == PartState::Unlock || part->partState == PartState::ReadyToUnlock)) {
      part->CheckAndUpdatIfReadyToUnlock();
    }
  }
}

// The first part with this id, or null; empty references in the list are skipped.
BodyPart* BaseController::GetBodyPart(int id) const {
  for (const auto& ref : allpartsInfo) {
    BodyPart* part = ref.Get();
    if (part && part->uniqueId == id) return part;
  }
  return nullptr;
}

// Searches the lists the parts keep of their nodes. A part that has not been enabled has not
// listed its nodes yet, so null can also mean that it is too early to ask.
Node* BaseController::GetNode(int id) const {
  for (const auto& ref : allpartsInfo) {
    BodyPart* part = ref.Get();
    if (!part) continue;
    for (Node* node : part->listOfNode) {
      if (node && node->uniqueId == id) return node;
    }
  }
  return nullptr;
}

// Removes the part's sprite mask once all its nodes are connected; an unknown id does nothing.
void BaseController::CheckAllNodeOfSinglePart(int id) {
  BodyPart* part = GetBodyPart(id);
  if (part && part->CheckAllNodeConnected()) part->RemoveSpriteMask();
}

void BaseController::SetParent() {
  for (const auto& ref : allpartsInfo) {
    if (BodyPart* part = ref.Get()) part->AssignRootRef();
  }
}

// Puts every part into one state without looking at listOfUnlockPart; Init is what sets each part
// from that list.
void BaseController::RequestForEveryPart(PartState state) {
  for (const auto& ref : allpartsInfo) {
    if (BodyPart* part = ref.Get()) part->UpdateUIPartStat(state);
  }
}

void BaseController::SetLockImages() {
  RequestForEveryPart(PartState::Locked);
}
void BaseController::SetReadyToUnlockImages() {
  RequestForEveryPart(PartState::ReadyToUnlock);
}
void BaseController::SetUnlockImages() {
  RequestForEveryPart(PartState::Unlock);
}

}  // namespace Velmora
