#include "core/GameManager.h"

#include <array>

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "network/Node.h"
#include "platform/Time.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/UIHandler.h"

namespace Velmora {

GameManager* GameManager::Instance = nullptr;
float GameManager::timeRef = 0;

void ControllerType::Fields(Platform::FieldVisitor& f) {
  f("organType", organType);
  f("controller", controller);
}

void GameManager::Fields(Platform::FieldVisitor& f) {
  f("gameState", gameState);
  f("listOfController", listOfController);
  f("lockUnlockDataHandler", lockUnlockDataHandler);
}

void GameManager::Awake() {
  Instance = this;
  timeRef = 0;
  timeRef_1_sec = 0;
}

// The currency and progression holders must have done their set-up before the regions
// are: each does it at most once, so asking for it here makes the order independent of the
// scene's object and component order. The regions are set up before any other Start of
// the scene has had to run, so nodes of locked parts are switched off before they start.
void GameManager::Start() {
  if (GameCurrencyHandler* currency = GameCurrencyHandler::Instance) currency->EnsureSetUp();
  if (LockUnlockDataHandler* progression = lockUnlockDataHandler.Get()) progression->EnsureSetUp();
  InitAllController();
}

void GameManager::Update() { StepClocks(Platform::Time::DeltaTime()); }

void GameManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::StepClocks(float deltaTime) {
  // The tick does not catch up: after a long frame one tick runs and the rest is dropped.
  if (timeRef_1_sec >= 1.0f) {
    timeRef_1_sec = 0;
    Operate();
  }
  if (timeRef > 5.0f) timeRef = 0;
  timeRef += deltaTime;
  timeRef_1_sec += deltaTime;
}

BaseController* GameManager::GetController(OrganOfBody type) const {
  int index = static_cast<int>(type) - 1;  // Head is entry 0
  if (index < 0 || index >= static_cast<int>(listOfController.size()) || index > 5) return nullptr;
  return listOfController[index].controller.Get();
}

void GameManager::InitAllController() {
  for (auto& entry : listOfController) {
    if (BaseController* c = entry.controller.Get()) {
      c->ReadData();
      c->Init();
    }
  }
}

void GameManager::UpdateAllPart() {
  const bool tutorialDone = TutorialPrefs::IsPartUnlockTutorialDone();
  const std::size_t parts = PartCount();
  if (tutorialDone && idleAtVersion_ == BodyPart::stateVersion() && idleAtParts_ == parts) return;
  for (auto& entry : listOfController) {
    if (BaseController* c = entry.controller.Get()) c->UpdateAllPartOnLevelUpdate();
  }
  const bool idle = tutorialDone && !AnyCoveredNeighbour();
  idleAtVersion_ = idle ? BodyPart::stateVersion() : 0;
  idleAtParts_ = parts;
}

std::size_t GameManager::PartCount() const {
  std::size_t parts = 0;
  for (const auto& entry : listOfController) {
    if (const BaseController* c = entry.controller.Get()) parts += c->allpartsInfo.size();
  }
  return parts;
}

// A covered neighbour of a part the pass looks at: the only thing a pass may change once
// the tutorial is done.
bool GameManager::AnyCoveredNeighbour() const {
  for (const auto& entry : listOfController) {
    const BaseController* c = entry.controller.Get();
    if (!c) continue;
    for (const auto& ref : c->allpartsInfo) {
      const BodyPart* part = ref.Get();
      if (!part ||
          (part->partState != PartState::Unlock && part->partState != PartState::ReadyToUnlock)) {
        continue;
      }
      for (const auto& neighbourRef : part->listOfNeighbour) {
        const BodyPart* neighbour = neighbourRef.Get();
        if (neighbour && !neighbour->isUnlock) return true;
      }
    }
  }
  return false;
}

void GameManager::Operate() {
  if (UIHandler* ui = UIHandler::Instance) ui->Operate();
  onOperate.Invoke();
}

IdleCurrency GameManager::GetNextUnlockCost() const {
  LockUnlockDataHandler* handler = lockUnlockDataHandler.Get();
  return handler ? handler->GetNextPartUnlockCost() : IdleCurrency();
}

std::vector<int> GameManager::GetIdsOfUnlockLevel() const {
  std::vector<int> ids;
  LockUnlockDataHandler* handler = lockUnlockDataHandler.Get();
  if (!handler) return ids;
  const int level = handler->CurrentLevel();
  for (const auto& entry : listOfController) {
    BaseController* c = entry.controller.Get();
    if (!c) continue;
    for (const auto& partRef : c->allpartsInfo) {
      BodyPart* part = partRef.Get();
      if (part && part->leveltoUnlockThisPart == level) ids.push_back(part->uniqueId);
    }
  }
  return ids;
}

std::vector<Node*> GameManager::GetListOfNode(const std::vector<CellTimingInfo>& targets) const {
  // Ids repeat across regions, so the targets are split by region first. The regions
  // are walked right before left here, unlike the controller list.
  static constexpr std::array<OrganOfBody, 6> kOrder = {
      OrganOfBody::Head,      OrganOfBody::Torso,    OrganOfBody::RightHand,
      OrganOfBody::LeftHand,  OrganOfBody::RightLeg, OrganOfBody::LeftLeg};
  std::vector<Node*> nodes;
  for (OrganOfBody organ : kOrder) {
    std::vector<CellTimingInfo> regionTargets;
    for (const auto& t : targets) {
      if (t.nodePlace == organ) regionTargets.push_back(t);
    }
    if (regionTargets.empty()) continue;
    BaseController* c = GetController(organ);
    if (!c) continue;
    auto found = GetListOfNode_Organ(c->allpartsInfo, regionTargets);
    nodes.insert(nodes.end(), found.begin(), found.end());
  }
  return nodes;
}

std::vector<Node*> GameManager::GetListOfNode_Organ(
    const std::vector<Platform::ObjectRef<BodyPart>>& parts,
    const std::vector<CellTimingInfo>& targets) const {
  std::vector<Node*> nodes;
  for (const auto& partRef : parts) {
    BodyPart* part = partRef.Get();
    if (!part) continue;
    for (Node* node : part->listOfNode) {
      for (const auto& t : targets) {
        if (t.uniqueId == node->uniqueId) {
          nodes.push_back(node);
          break;
        }
      }
    }
  }
  return nodes;
}

}  // namespace Velmora
