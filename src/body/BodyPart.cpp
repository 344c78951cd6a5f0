/*
 * Moves a part through its lock states: requests enter through UpdateUIPartStat, which settles the
 * state and lets UpdateUI rebuild the picture, the display under templateRoot and the visibility
 * of the nodes. A tap handled by OnClickPart pays the price, records the unlock and then requests
 * Unlock on the part itself, while CheckAndUpdatIfReadyToUnlock sends requests to the neighbours.
 * Taps and the connection count depend on OnEnable having run, since it hooks up the button and
 * gathers the nodes. The hooks and stateVersion_ are shared by all parts.
 */
#include "body/BodyPart.h"

#include <algorithm>

#include "body/BaseController.h"
#include "body/BodyPartResources.h"
#include "core/EventManager.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora {

Platform::Callbacks<> BodyPart::onPlayPartUnlockTutorial;
Platform::Callbacks<> BodyPart::onCompleteTapOnPartToUnlockTuto;
Platform::Callbacks<> BodyPart::onTapFeedback;
Platform::Callbacks<BodyPart&> BodyPart::onPlayDnaBurst;
// Unlike the callback lists above, these two are tested before each call, because calling an empty
// std::function throws.
std::function<std::string(OrganOfBody, int)> BodyPart::partNameOf;
std::function<bool(OrganOfBody, int)> BodyPart::partCarriesDna;

namespace {

constexpr float kUnlockShrinkSeconds = 0.3f;

// Gives nullptr when either the named child or its component is absent, so a template may leave
// out a label or icon and the callers simply skip it.
template <class T>
T* ChildComponent(Platform::GameObject& root, std::string_view name) {
  Platform::Transform* found = root.transform().Find(name);
  return found ? found->gameObject().GetComponent<T>() : nullptr;
}

void SetActive(const Platform::ObjectRef<Platform::Transform>& ref, bool active) {
  if (Platform::Transform* t = ref.Get()) t->gameObject().SetActive(active);
}

}  // namespace

// Only design data is visited. The lock state and the flags start from their defaults, and
// listOfNode is rebuilt in OnEnable.
void BodyPart::Fields(Platform::FieldVisitor& f) {
  f("uniqueId", uniqueId);
  f("partplace", partplace);
  f.NotNegative("leveltoUnlockThisPart", leveltoUnlockThisPart);
  f("nodeRoot", nodeRoot);
  f("lockSprite", lockSprite);
  f("readyToUnlockSprite", readyToUnlockSprite);
  f("partImage", partImage);
  f("templateRoot", templateRoot);
  f("lockedDisplayScale", lockedDisplayScale);
  f("listOfNeighbour", listOfNeighbour);
  f("outSideMask", outSideMask);
  f("insideMask", insideMask);
}

void BodyPart::OnEnable() {
  // However often the part becomes active, its tap handler is registered once.
  if (Platform::SpriteRenderer* image = partImage.Get()) {
    if (auto* button = image->gameObject().GetComponent<Platform::Button>()) {
      _button = button;
      // This clears every listener on the button, so a handler that other code added to it is lost
      // whenever the part is enabled.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener(Platform::WhileAlive<&BodyPart::OnClickPart>(*this));
    }
  }
  // The list holds raw pointers to direct children only. Rebuilding it from empty keeps a second
  // enable from adding nodes twice, which would distort the count in CheckAllNodeConnected.
  listOfNode.clear();
  if (Platform::Transform* root = nodeRoot.Get()) {
    for (Platform::Transform* child : root->children()) {
      if (Node* node = child->gameObject().GetComponent<Node>()) listOfNode.push_back(node);
    }
  }
  for (Node* node : listOfNode) {
    node->nodePlace_uniqueId = uniqueId;
    node->bodyPart = this;
  }
}

bool BodyPart::CheckIfCanUnlockBeforeTutorial() const {
  // The id alone decides, whatever the region, so parts 2 and 3 of any region are held while the
  // tutorial flag is unset.
  return !TutorialPrefs::IsPartUnlockTutorialDone() && (uniqueId == 2 || uniqueId == 3);
}

void BodyPart::UpdateUIPartStat(PartState _partState) {
  if (_partState != partState) {
    // The hold replaces any requested state, even Unlock. For example, part 2 asked for
    // ReadyToUnlock from None becomes Locked, and the same request made again then ends at the
    // comparison below.
    const PartState next = CheckIfCanUnlockBeforeTutorial() ? PartState::Locked : _partState;
    // A part held locked already shows the locked display; building it again every time
    // the balance changes would only churn objects.
    if (next == partState) return;
    partState = next;
    ++stateVersion_;
    UpdateUI();
    return;
  }
  // Reached only when the requested state is already the current one. The display stays, and the
  // label text is rewritten only if the price differs from the one last shown.
  if (_partState == PartState::ReadyToUnlock && GameManager::Instance) {
    if (Platform::Text* label = unlockCostText.Get()) {
      const IdleCurrency price = GameManager::Instance->GetNextUnlockCost();
      if (!price.Equals(shownPrice_)) ShowPrice(*label, price);
    }
  }
}

void BodyPart::ShowPrice(Platform::Text& label, IdleCurrency price) {
  shownPrice_ = price;
  label.SetText(price.ToShortString());
}

// Shared by the locked and both ready states. Clearing isUnlock here keeps the flag in step with
// the picture, and neighbours' passes read that flag to decide whether to touch this part.
void BodyPart::ShowCovered(const Platform::Sprite& sprite, const Platform::Color& tint) {
  isUnlock = false;
  // A state change coming through UpdateUIPartStat has already moved the version once, so one
  // change can add 2. Compare versions for inequality and do not count changes with them.
  ++stateVersion_;
  if (Platform::SpriteRenderer* image = partImage.Get()) {
    image->sprite = sprite;
    image->color = tint;
    image->gameObject().SetActive(true);
  }
  SetActive(nodeRoot, false);
}

Platform::GameObject* BodyPart::CreateDisplay(const Platform::ObjectTemplate& display) {
  // The old display goes first, even when no new one can be made, so a part does not keep showing
  // the display of its former state.
  DestroyAllChild();
  Platform::Transform* root = templateRoot.Get();
  if (!root || display.empty()) {
    Platform::Log::Write(gameObject().Path() +
                         ": no state display (templateRoot or template missing)");
    return nullptr;
  }
  return &Platform::World::Current().Instantiate(display, root, Platform::Vec3(0, 0, 0));
}

void BodyPart::UpdateUI() {
  const BodyPartResources* resources = BodyPartResources::Instance;
  // Without a resources object, tints fall back to white and templates to empty ones. An empty
  // template then makes CreateDisplay log and return nullptr, so the picture still changes but no
  // labels are set.
  auto tintOf = [resources](Platform::Color BodyPartResources::*tint) {
    return resources ? resources->*tint : Platform::Color::White();
  };
  auto templateOf =
      [resources](
          Platform::ObjectTemplate BodyPartResources::*display) -> Platform::ObjectTemplate {
    return resources ? resources->*display : Platform::ObjectTemplate();
  };
  switch (partState) {
    case PartState::Locked: {
      ShowCovered(lockSprite, tintOf(&BodyPartResources::lockColor));
      // The label belongs to the ready display that CreateDisplay is about to destroy, so the
      // reference is dropped beforehand.
      unlockCostText.Reset();
      Platform::GameObject* display =
          CreateDisplay(templateOf(&BodyPartResources::lockImagesTemplate));
      if (!display) return;
      // A scale of zero or less counts as 1, as it would hide or mirror the display. A value of
      // 0.6 gives (0.6, 0.6, 1).
      const float fit = lockedDisplayScale > 0 ? lockedDisplayScale : 1;
      display->transform().SetLocalScale(Platform::Vec3(fit, fit, 1));
      if (auto* label = ChildComponent<Platform::Text>(*display, "UnlockCost")) {
        label->SetText("解锁于等级. " + std::to_string(leveltoUnlockThisPart));
      }
      return;
    }
    case PartState::ReadyToUnlock:
    case PartState::NotEnoughNuronAfterReadyToUnlock: {
      const bool ready = partState == PartState::ReadyToUnlock;
      ShowCovered(readyToUnlockSprite, tintOf(&BodyPartResources::readyToUnlockColor));
      if (ready) unlockCostText.Reset();
      Platform::GameObject* display =
          CreateDisplay(templateOf(&BodyPartResources::readyToUnlockTemplate));
      if (!display) return;
      const Platform::Color tint =
          tintOf(ready ? &BodyPartResources::enabledColor : &BodyPartResources::disabledColor);
      const IdleCurrency price =
          GameManager::Instance ? GameManager::Instance->GetNextUnlockCost() : IdleCurrency();
      if (auto* label = ChildComponent<Platform::Text>(*display, "UnlockCost")) {
        label->color = tint;
        if (ready) {
          // Only the ready label is remembered, since UpdateUIPartStat refreshes the price in that
          // state alone. ShowPrice is called without comparing, because the new label has not been
          // given this price yet.
          unlockCostText = label;
          ShowPrice(*label, price);
        } else {
          IdleCurrency shown = price;
          label->SetText(shown.ToShortString());
        }
      }
      if (auto* icon = ChildComponent<Platform::SpriteRenderer>(*display, "ReadyToUnlock")) {
        icon->color = tint;
      }
      if (ready) {
        if (auto* name = ChildComponent<Platform::Text>(*display, "Name")) {
          name->SetText(partNameOf ? partNameOf(partplace, uniqueId) : std::string());
        }
      }
      return;
    }
    case PartState::Unlock: {
      // The flag and the nodes are set before the picture is looked up, so a part without a
      // picture still counts as open.
      isUnlock = true;
      ++stateVersion_;
      SetActive(nodeRoot, true);
      Platform::SpriteRenderer* image = partImage.Get();
      if (!image) return;
      // The picture is held by reference because it may be destroyed while the routine waits. Both
      // the routine and the hide step look it up again before using it.
      Platform::ObjectRef<Platform::GameObject> picture(&image->gameObject());
      auto hide = [picture] {
        if (Platform::GameObject* object = picture.Get()) object->SetActive(false);
      };
      if (isActiveAndEnabled()) {
        StartRoutine(
            ScaleUpPartImage(picture, Platform::Vec3(0, 0, 0), kUnlockShrinkSeconds, hide));
      } else {
        // No frames run for an inactive part: finish at once.
        image->transform().SetLocalScale(Platform::Vec3(0, 0, 0));
        hide();
      }
      return;
    }
    case PartState::None:
      return;
  }
}

Platform::Routine BodyPart::ScaleUpPartImage(Platform::ObjectRef<Platform::GameObject> g,
                                             Platform::Vec3 target, float duration,
                                             std::function<void()> callback) {
  float elapsed = 0;
  // With a duration of zero or less, progress starts at 1 and the loop is skipped: the target
  // scale is applied at once and the callback still comes a frame later.
  float progress = duration > 0 ? 0.0f : 1.0f;
  while (elapsed < duration) {
    elapsed += Platform::Time::DeltaTime();
    progress = elapsed / duration;
    if (Platform::GameObject* object = g.Get())
      object->transform().SetLocalScale(target * progress);
    co_await Platform::NextFrame{};
  }
  if (Platform::GameObject* object = g.Get()) object->transform().SetLocalScale(target * progress);
  co_await Platform::NextFrame{};
  if (callback) callback();
}

void BodyPart::CheckAndUpdatIfReadyToUnlock() {
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  if (!progression) return;
  // This part's own level is the first gate: if it fails, all neighbours not yet open are locked
  // without their levels being asked. If it passes, each neighbour is judged by its own level.
  if (!progression->CanUnlockNextPart(leveltoUnlockThisPart)) {
    for (const auto& ref : listOfNeighbour) {
      BodyPart* neighbour = ref.Get();
      if (neighbour && !neighbour->isUnlock) neighbour->UpdateUIPartStat(PartState::Locked);
    }
    return;
  }
  // The store flag first: once the tutorial is done the balance is never read here.
  if (!TutorialPrefs::IsPartUnlockTutorialDone() &&
      progression->GetNextPartUnlockCost() <= GameCurrencyHandler::nuron()) {
    onPlayPartUnlockTutorial.Invoke();
  }
  for (const auto& ref : listOfNeighbour) {
    BodyPart* neighbour = ref.Get();
    if (!neighbour || neighbour->isUnlock) continue;
    neighbour->UpdateUIPartStat(progression->CanUnlockNextPart(neighbour->leveltoUnlockThisPart)
                                    ? PartState::ReadyToUnlock
                                    : PartState::Locked);
  }
}

void BodyPart::OnClickPart() {
  Platform::Log::Write("OnClickPart : " + gameObject().name());
  onTapFeedback.Invoke();

  GameManager* game = GameManager::Instance;
  GameCurrencyHandler* currency = GameCurrencyHandler::Instance;
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  if (!game || !currency || !progression) return;
  // Read once before anything is recorded, so the check and the charge use the same amount. A
  // balance equal to the cost is enough: a cost of 50 with 50 nuron passes.
  const IdleCurrency cost = game->GetNextUnlockCost();
  if (partState != PartState::ReadyToUnlock || cost > GameCurrencyHandler::nuron()) return;

  // Comes before the Unlock request below, which reads the tutorial flag at that moment and would
  // turn into Locked for parts 2 and 3 if it were still unset.
  onCompleteTapOnPartToUnlockTuto.Invoke();
  currency->UpdateNuronCurrency(cost, true);
  progression->UpdateNumberOfUnlockPart();
  progression->lastUnlockPartInfo.SetLastPartData(partplace, uniqueId);
  if (BaseController* controller = game->GetController(partplace)) {
    controller->UpdateUnlockList(std::to_string(uniqueId));
  }
  UpdateUIPartStat(PartState::Unlock);
  // Follows the part's own state change, so an update across the parts can read its new state and
  // flag.
  game->UpdateAllPart();
  DoOnPartUnlock();
  EventManager::PartUnlockEvent(partplace, uniqueId);
}

void BodyPart::DoOnPartUnlock() {
  onUnlockBodyPart.Invoke();
  if (partCarriesDna && partCarriesDna(partplace, uniqueId)) {
    PlayDnaParti();
    if (GameCurrencyHandler* currency = GameCurrencyHandler::Instance)
      currency->UpdateDNA(1, false);
  }
}

void BodyPart::PlayDnaParti() {
  onPlayDnaBurst.Invoke(*this);
}

// The result is latched: once true, the nodes are not counted again. With 4 of 5 nodes connected
// it is false, a null entry counts as not connected, and an empty list gives true.
bool BodyPart::CheckAllNodeConnected() {
  if (isConnectAllNode) return true;
  std::size_t connected = 0;
  for (const Node* node : listOfNode) {
    if (node && node->isConnected()) ++connected;
  }
  if (connected < listOfNode.size()) return false;
  isConnectAllNode = true;
  return true;
}

void BodyPart::RemoveSpriteMask() {
  // The engine has no sprite masks yet, so the inside picture is drawn unmasked already;
  // the outside mask picture goes. Components live as long as their object, so the
  // renderer is switched off rather than destroyed (its object may carry the inside one).
  if (Platform::SpriteRenderer* outside = outSideMask.Get()) outside->SetEnabled(false);
  // Emptying the reference makes a repeated call do nothing.
  outSideMask.Reset();
}

void BodyPart::RemoveSpriteMaskFromLine() {
  for (Node* node : listOfNode) {
    if (node) node->CheckAndRemoveSpriteMaskOfLine();
  }
}

void BodyPart::DestroyAllChild() {
  Platform::Transform* root = templateRoot.Get();
  if (!root) return;
  for (Platform::Transform* child : root->children()) {
    // Destroyed objects can remain among the children for a while, so those already waiting to go
    // are not destroyed again.
    if (!child->gameObject().destroyPending())
      Platform::World::Current().Destroy(child->gameObject());
  }
}

void BodyPart::AssignRootRef() {
  Platform::Transform* first = transform().GetChild(0);
  // Relies on child order: the root is the first child of the first child, so reordering the
  // hierarchy changes which object receives the displays.
  templateRoot = first ? first->GetChild(0) : nullptr;
}

// stateVersion_ is deliberately outside this reset: it keeps rising, so a version remembered from
// before does not match a later state by chance.
void BodyPart::ResetStatics() {
  onPlayPartUnlockTutorial.Clear();
  onCompleteTapOnPartToUnlockTuto.Clear();
  onTapFeedback.Clear();
  onPlayDnaBurst.Clear();
  partNameOf = nullptr;
  partCarriesDna = nullptr;
}

}  // namespace Velmora
