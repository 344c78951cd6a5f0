/*
 * Runs the popup that sells a node its next level. A node's event opens it through
 * EnableNodeUpgradeAtNode, which caches level and price, places the panel and scales it up; the
 * refresh methods then draw from that cache. OnClickUpgrade pays, advances the region's counter,
 * closes the popup and queues the node's own raise in a list shared by the whole file. The queued
 * raise is done either by its delayed call or by FinishPendingLevelRaises, whichever comes first.
 * The tutorial flags decide whether a hand is shown and whether the popup may close.
 */
#include "ui/NodeUpgradeUI.h"

#include <algorithm>
#include <string>
#include <vector>

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "body/BodyPartResources.h"
#include "core/EventHandler.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "network/NodeHandller.h"
#include "network/PanZoom.h"
#include "platform/DelayedCalls.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/UIHandler.h"

namespace Velmora {

Platform::Callbacks<> NodeUpgradeUI::onUpgradeSound;

namespace {

template <class T>
void Tint(const Platform::ObjectRef<T>& ref, Platform::Color color) {
  if (T* graphic = ref.Get()) graphic->color = color;
}

// Node levels paid for and not yet raised.
struct PendingRaise {
  Platform::ObjectRef<Node> node;
  Platform::DelayedCallHandle call;
};
std::vector<PendingRaise> gPendingRaises;
bool gRaiseHookAdded = false;

// Registers the hook on the first paid upgrade only. The flag is not cleared by ResetStatics, so a
// later session does not add a second hook.
void EnsureRaiseHook() {
  if (gRaiseHookAdded) return;
  gRaiseHookAdded = true;
  Platform::Prefs::AddBeforeFlushOnThisThread([] { NodeUpgradeUI::FinishPendingLevelRaises(); });
}

void Show(const Platform::ObjectRef<Platform::GameObject>& ref, bool on) {
  if (Platform::GameObject* object = ref.Get()) object->SetActive(on);
}

// The node-upgrade step is pending: the player has tapped a node but not yet upgraded one.
bool NodeUpgradeTutorialPending() {
  const TutorialPrefs* flags = TutorialPrefs::Instance;
  return flags && flags->isTapOnNodeTutoDone && !flags->isNodeUpgradeTutoDone;
}

// With no TutorialPrefs the step counts as done here and as not pending above, so no hand appears
// and closing is not held back.
bool NodeUpgradeTutorialDone() {
  const TutorialPrefs* flags = TutorialPrefs::Instance;
  return !flags || flags->GetNodeUpgradeTutoStatus();
}

}  // namespace

void NodeUpgradeUI::Fields(Platform::FieldVisitor& f) {
  f("_object", _object);
  f("bg", bg);
  f("maxedbg", maxedbg);
  f("x3icon", x3icon);
  f("icon", icon);
  f("updradeLableText", updradeLableText);
  f("costText", costText);
  f("currentLeveltext", currentLeveltext);
  f("xLeveltext", xLeveltext);
  f("upgradeButton", upgradeButton);
  f("isDisabled", isDisabled);
  f("handPre", handPre);
  f("keepClearOf", keepClearOf);
}

void NodeUpgradeUI::Awake() {
  openToken_ = Node::onEnableNodeUpgradeAtNode.Add(
      Platform::WhileAlive<&NodeUpgradeUI::EnableNodeUpgradeAtNode>(*this));
  closeToken_ = NodeHandller::onDisableNodeUpgradeUI.Add(
      Platform::WhileAlive<&NodeUpgradeUI::DisableNodeUpgradeUI>(*this));
  if (Platform::Button* button = upgradeButton.Get()) {
    button->onClick.AddListener(Platform::WhileAlive<&NodeUpgradeUI::OnClickUpgrade>(*this));
  }
}

void NodeUpgradeUI::Start() {
  if (NodeUpgradeTutorialDone()) return;
  OnEnoughMoney.Add(Platform::WhileAlive<&NodeUpgradeUI::CheckAndPlayNodeUpgradeTutorial>(*this));
}

void NodeUpgradeUI::OnDestroy() {
  if (openToken_ != 0) Node::onEnableNodeUpgradeAtNode.Remove(openToken_);
  if (closeToken_ != 0) NodeHandller::onDisableNodeUpgradeUI.Remove(closeToken_);
  openToken_ = closeToken_ = 0;
}

void NodeUpgradeUI::TweenScale(float to) {
  Platform::RectTransform* root = _object.Get();
  if (!root) return;
  // A closed popup stays active at scale 0, and its rectangles would still catch the
  // touches meant for the nodes under it.
  if (auto* group = root->gameObject().GetComponent<Platform::CanvasGroup>()) {
    group->blocksRaycasts = to > 0;
  }
  // Only the newest open or close may run: a close finishing under a reopening would
  // leave the open popup at scale 0.
  Platform::Tweens::Kill(root->gameObject().id());
  Platform::Tweens::Scale(root->transform(), to, kTweenSeconds);
}

// The order matters: level and cost must be read before the affordability test and the drawing,
// and isDisabled must be cleared before later refreshes through Operate can take effect.
void NodeUpgradeUI::EnableNodeUpgradeAtNode(Node& node) {
  _node = &node;
  UpdateLevelAndCost();
  // Emptied before adding, so moving from one node to another without a close in between leaves
  // one subscription instead of two.
  EventHandler::OnNodeUpgradeUIEnable.Clear();
  EventHandler::OnNodeUpgradeUIEnable.Add(
      Platform::WhileAlive<&NodeUpgradeUI::UpdateNodeUpgradeUI>(*this));

  Platform::RectTransform* root = _object.Get();
  if (root) {
    Platform::Camera* camera = PanZoom::Instance ? PanZoom::Instance->camera()
                                                 : Platform::Camera::Main();
    Platform::Canvas* canvas = UIHandler::Instance ? UIHandler::Instance->canvasRoot.Get()
                                                   : nullptr;
    if (camera && canvas) {
      const Platform::Vec2 size = canvas->size();
      auto onCanvas = [&](const Node& n) {
        const Platform::Vec3 v = camera->WorldToViewportPoint(n.transform().position());
        // Viewport coordinates run from 0 to 1, while canvas positions are measured from the
        // centre: on a canvas 1000 wide, 0.75 becomes 750 - 500 = 250.
        return Platform::Vec2(v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f);
      };
      std::vector<Platform::Vec2> neighbours;
      if (BodyPart* part = node.bodyPart.Get()) {
        for (const Node* n : part->listOfNode) {
          if (n && n != &node) neighbours.push_back(onCanvas(*n));
        }
      }
      root->SetAnchoredPosition(PlaceBy(onCanvas(node), neighbours));
    }
    root->transform().SetLocalScale(Platform::Vec3(0, 0, 0));
    root->gameObject().SetActive(true);
  }
  isDisabled = false;
  // Painted directly because UpdateUI repaints only when the affordability state changes. Without
  // this, opening an affordable node after a maxed one could leave the maxed panel showing. A node
  // already at the top level gets its maxed panel from UpdateUI just below.
  if (GameCurrencyHandler::nuron() >= upgradeCost) {
    UpdateEnoughNuron();
  } else {
    UpdateNotEnoughNuron();
  }
  UpdateUI();
  TweenScale(1);
}

// Returns the anchored position for the popup's root, not for the panel, so each candidate
// subtracts the panel's offset from the root. Without a parent rectangle or a panel to measure, it
// falls back to the node's own position, which is also the place above the node.
Platform::Vec2 NodeUpgradeUI::PlaceBy(Platform::Vec2 atNode,
                                      const std::vector<Platform::Vec2>& neighbours) {
  Platform::RectTransform* root = _object.Get();
  Platform::Transform* parent = root ? root->transform().parent() : nullptr;
  auto* area = parent ? parent->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  auto* panel = bg.Get() ? bg->GetComponent<Platform::RectTransform>() : nullptr;
  if (!area || !panel) return atNode;
  // The panel around the root, in the root's own units: its scale (0 while it opens) does
  // not change them. Above the node the panel's bottom edge is `gap` over it.
  const Platform::Rect r = panel->rect();
  const Platform::Vec2 at = panel->transform().localPosition().xy();
  const Platform::Rect own{at.x + r.x, at.y + r.y, r.w, r.h};
  // The panel's height above the root doubles as the spacing on the other sides. With own = {-100,
  // 40, 200, 120} the gap is 40: placed below, the root goes 40 + 40 + 120 = 200 under the node
  // and the panel spans 160 to 40 under it.
  const float gap = own.y;
  std::vector<Platform::Rect> keep;
  for (const auto& ref : keepClearOf) {
    if (Platform::RectTransform* k = ref.Get()) {
      Platform::Vec2 c[4];
      k->GetWorldCorners(c);
      // The kept rectangles are converted to the parent's local space, the one the candidates and
      // bounds are in; otherwise the overlaps would compare different units.
      const Platform::Vec2 lo = area->ScreenToLocalPoint(c[0]);
      const Platform::Vec2 hi = area->ScreenToLocalPoint(c[2]);
      keep.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
  }
  const Platform::Rect bounds = area->rect();
  auto overlap = [](const Platform::Rect& a, const Platform::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
  };
  // Where the root goes for the panel above, below, and beside the node, first on the side
  // away from the middle of the screen (the body's other nodes are mostly towards it); the
  // first that covers the least of the kept rectangles, of the outside and of the other
  // nodes of the node's part wins.
  const float midY = own.y + own.h * 0.5f;
  // With the same numbers the root goes 40 + 100 = 140 to the right, putting the panel's left edge
  // 40 from the node, and 100 down, which centres the panel on the node's height.
  const Platform::Vec2 right{atNode.x + gap - own.x, atNode.y - midY};
  const Platform::Vec2 left{atNode.x - gap - own.x - own.w, atNode.y - midY};
  const bool leftHalf = atNode.x < bounds.x + bounds.w * 0.5f;
  const Platform::Vec2 places[] = {
      atNode,
      {atNode.x, atNode.y - gap - own.y - own.h},
      leftHalf ? left : right,
      leftHalf ? right : left,
  };
  Platform::Vec2 best = atNode;
  float bestCovered = -1;
  for (const Platform::Vec2& p : places) {
    const Platform::Rect placed{p.x + own.x, p.y + own.y, own.w, own.h};
    // The cost starts as the panel's area outside the bounds. A 200 by 120 panel hanging 50 over a
    // side edge costs 50 * 120 = 6000, while one hidden neighbour costs the full 24000.
    float covered = own.w * own.h - overlap(placed, bounds);
    for (const Platform::Rect& k : keep) covered += overlap(placed, k);
    // A node hidden under the panel is as bad as the whole panel on a bar.
    for (const Platform::Vec2& n : neighbours) {
      if (placed.Contains(n)) covered += own.w * own.h;
    }
    // The strict comparison keeps the earlier candidate on a tie, so the place above the node wins
    // when all are equally clear. The starting -1 makes the first candidate count whatever its
    // cost.
    if (bestCovered < 0 || covered < bestCovered) {
      best = p;
      bestCovered = covered;
    }
  }
  return best;
}

void NodeUpgradeUI::DisableNodeUpgradeUI() {
  // While the tutorial step is pending the popup refuses to close, so the player cannot dismiss it
  // before upgrading. A repeated close does nothing.
  if (NodeUpgradeTutorialPending() || isDisabled) return;
  isDisabled = true;
  EventHandler::OnNodeUpgradeUIEnable.Clear();
  TweenScale(0);
}

// Redraws an open popup from the cached level and price; only the balance is read anew. A price
// changed in the region shows up after UpdateLevelAndCost, not here.
void NodeUpgradeUI::Operate() {
  if (isDisabled || !_node.Get() || !controller.Get()) return;
  UpdateNodeUpgradeUI();
  UpdateUI();
}

void NodeUpgradeUI::UpdateNodeUpgradeUI() {
  if (!_node.Get()) return;
  // Levels are stored from 0 and shown from 1: a stored 2 reads "3" and "x3", with "Max" in place
  // of the price.
  const std::string shown = std::to_string(currentNodeLevel + 1);
  if (Platform::Text* t = currentLeveltext.Get()) t->SetText(shown);
  if (Platform::Text* t = xLeveltext.Get()) t->SetText("x" + shown);
  if (Platform::Text* t = costText.Get()) {
    t->SetText(currentNodeLevel < kMaxLevel ? upgradeCost.ToShortString() : std::string("Max"));
  }
}

void NodeUpgradeUI::UpdateUI() {
  if (const BodyPartResources* art = BodyPartResources::Instance) {
    Platform::Image* image = x3icon.Get();
    const auto level = static_cast<std::size_t>(currentNodeLevel);
    // Sprites and colours are bounds-checked separately, so a level with no entry in one list
    // keeps the previous look for that part only.
    if (image && level < art->sprites_nodeImage.size()) image->sprite = art->sprites_nodeImage[level];
    if (image && level < art->colors_nodeImage.size()) image->color = art->colors_nodeImage[level];
  }
  // Stored level 2 is the top, so affordability no longer matters. currentUpgradeUIType keeps its
  // old value on this path.
  if (currentNodeLevel > 1) {
    UpdateMax();
    return;
  }
  const bool affordable = GameCurrencyHandler::nuron() >= upgradeCost;
  // Repainting only on a change means OnEnoughMoney goes out when the balance reaches the price,
  // not at every refresh.
  if (affordable && currentUpgradeUIType != NodeUpgradeUIType::EnoughNuron) {
    currentUpgradeUIType = NodeUpgradeUIType::EnoughNuron;
    UpdateEnoughNuron();
  } else if (!affordable && currentUpgradeUIType != NodeUpgradeUIType::NotEnoughNuron) {
    currentUpgradeUIType = NodeUpgradeUIType::NotEnoughNuron;
    UpdateNotEnoughNuron();
  }
}

void NodeUpgradeUI::UpdateLevelAndCost() {
  Node* node = _node.Get();
  if (!node) return;
  node->EnsureRecordRead();
  currentNodeLevel = node->nodedataToSave.currentUpgradeLevel;
  BaseController* region =
      GameManager::Instance ? GameManager::Instance->GetController(node->nodePlace) : nullptr;
  controller = region;
  // Without a region the previous price stays cached, but controller is now empty and
  // OnClickUpgrade refuses to sell.
  if (region) upgradeCost = region->node_currentUpgradeCost;
}

void NodeUpgradeUI::TintLook(float shade) {
  const Platform::Color color{shade, shade, shade, 1};
  if (Platform::GameObject* back = bg.Get()) {
    if (auto* image = back->GetComponent<Platform::Image>()) image->color = color;
  }
  Tint(icon, color);
  Tint(updradeLableText, color);
  Tint(costText, color);
}

void NodeUpgradeUI::UpdateEnoughNuron() {
  Show(maxedbg, false);
  Show(bg, true);
  TintLook(1);
  if (!OnEnoughMoney.Empty()) OnEnoughMoney.Invoke();
}

void NodeUpgradeUI::UpdateNotEnoughNuron() {
  Show(maxedbg, false);
  Show(bg, true);
  TintLook(0.5f);
}

void NodeUpgradeUI::UpdateMax() {
  Show(bg, false);
  Show(maxedbg, true);
}

// The level and balance are checked again because the dimmed look is only a tint: the button keeps
// its listener. All three objects needed for the sale are also checked before anything changes, so
// no payment is taken for an upgrade that cannot be carried out.
void NodeUpgradeUI::OnClickUpgrade() {
  if (currentNodeLevel > 1 || GameCurrencyHandler::nuron() < upgradeCost) return;
  GameCurrencyHandler* currency = GameCurrencyHandler::Instance;
  Node* node = _node.Get();
  BaseController* region = controller.Get();
  if (!currency || !node || !region) return;
  if (TutorialPrefs* flags = TutorialPrefs::Instance) {
    // Set before the close further down, since DisableNodeUpgradeUI refuses while the tutorial
    // step is pending.
    if (!flags->GetNodeUpgradeTutoStatus()) flags->SetNodeUpgradeTutoStatus(true);
  }
  onUpgradeSound.Invoke();
  // The payment must use the cached price before UpdateLevelAndCost replaces it with the region's
  // price for the next upgrade.
  currency->UpdateNuronCurrency(upgradeCost, true);
  region->IncreaseNodeUpgradeLevel();
  region->SetValues();
  UpdateLevelAndCost();
  UpdateNodeUpgradeUI();
  UpdateUI();
  // If the tutorial hand is up, this is what removes it, through DestroyHand.
  if (!OnUpgradeNode.Empty()) OnUpgradeNode.Invoke();
  DisableNodeUpgradeUI();
  Platform::ObjectRef<Node> raised(node);
  // Entries whose delayed call has already run or been cancelled are dropped here, which keeps the
  // list from growing with every purchase.
  std::erase_if(gPendingRaises, [](const PendingRaise& p) { return !p.call.IsPending(); });
  EnsureRaiseHook();
  gPendingRaises.push_back(
      {raised, Platform::DelayedCalls::After(node->gameObject().id(), kLevelRaiseDelay, [raised] {
         if (Node* n = raised.Get()) n->OnLevelUpgrade();
       })});
}

void NodeUpgradeUI::FinishPendingLevelRaises() {
  // Taken first: a raise may flush, and the flush calls back here.
  std::vector<PendingRaise> pending;
  pending.swap(gPendingRaises);
  bool raised = false;
  for (PendingRaise& p : pending) {
    // A raise whose call has already run is skipped, and a waiting one is cancelled before it is
    // done here, so no paid level is raised twice.
    if (!p.call.IsPending()) continue;
    p.call.Cancel();
    if (Node* n = p.node.Get()) {
      n->OnLevelUpgrade();
      raised = true;
    }
  }
  // Into the store's memory now: the flush that called this may have saved the changed
  // records already.
  if (raised) Node::SaveChangedRecords();
}

void NodeUpgradeUI::CheckAndPlayNodeUpgradeTutorial() {
  if (!NodeUpgradeTutorialDone()) InstantiateNodeUpgradeTuto();
}

void NodeUpgradeUI::InstantiateNodeUpgradeTuto() {
  // Opening an affordable node can invoke OnEnoughMoney twice, once directly and once through
  // UpdateUI; this check keeps the second from adding another hand and overwriting the token.
  if (_hand.Get()) return;
  Platform::RectTransform* root = _object.Get();
  if (!root || handPre.empty()) return;
  if (TutorialPrefs* flags = TutorialPrefs::Instance) flags->isRunningAnyTuto = true;
  destroyHandToken_ = OnUpgradeNode.Add(Platform::WhileAlive<&NodeUpgradeUI::DestroyHand>(*this));
  // Made a child of the popup's root, so the hand moves and scales with the popup and its offset
  // below is relative to the root.
  Platform::GameObject& hand = Platform::World::Current().Instantiate(handPre, &root->transform());
  _hand = &hand;
  if (auto* rect = hand.GetComponent<Platform::RectTransform>()) {
    rect->SetAnchoredPosition(Platform::Vec2(160, 120));
  }
}

void NodeUpgradeUI::DestroyHand() {
  if (Platform::GameObject* hand = _hand.Get()) hand->world().Destroy(*hand);
  _hand.Reset();
  if (TutorialPrefs* flags = TutorialPrefs::Instance) flags->isRunningAnyTuto = false;
  if (destroyHandToken_ != 0) OnUpgradeNode.Remove(destroyHandToken_);
  destroyHandToken_ = 0;
}

// Empties the list without raising anything, so FinishPendingLevelRaises has to run first if the
// waiting levels are to be kept.
void NodeUpgradeUI::ResetStatics() {
  onUpgradeSound.Clear();
  gPendingRaises.clear();
}

}  // namespace Velmora
