/*
 * Prices a drag on screen and settles it on release. The Node event leads to
 * EnableConnectionCostAtNode, which compares price and balance, recolours the label and the
 * dragged line, and grows the label at the node. CheckAndDrawFinalLine later either charges and
 * draws the connections or raises the refusal pop. Label and pops share GetWorldScreenPoint for
 * their place, and isDisabled tells whether the label still needs hiding.
 */
#include "ui/GamePlayUI.h"

#include <cstdint>

#include "core/GameCurrencyHandler.h"
#include "core/NumberFormat.h"
#include "network/LineManager.h"
#include "network/Node.h"
#include "network/PanZoom.h"
#include "platform/Tween.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/FadeObject.h"
#include "ui/MoveUp.h"
#include "ui/UIHandler.h"

namespace Velmora {

Platform::Callbacks<> GamePlayUI::onNodeConnectionFail;

namespace {

constexpr float kLabelSeconds = 0.2f;

}  // namespace

void GamePlayUI::Fields(Platform::FieldVisitor& f) {
  f("connectionCostUIRef", connectionCostUIRef);
  f("costText", costText);
  f("cross_ConnectionCost", cross_ConnectionCost);
  f("gamePlayPanel", gamePlayPanel);
  f("isDisabled", isDisabled);
  f("notEnoughNuronPre", notEnoughNuronPre);
}

void GamePlayUI::Awake() {
  // The callback holds an ObjectRef rather than a bare pointer, so a call that finds this object
  // gone does nothing.
  Platform::ObjectRef<GamePlayUI> self(this);
  nodeLabelToken_ = Node::onEnableConnectionCostAtNode.Add([self](Node& node, float cost) {
    if (GamePlayUI* ui = self.Get()) ui->EnableConnectionCostAtNode(node.transform(), cost);
  });
}

void GamePlayUI::OnDestroy() {
  if (nodeLabelToken_ != 0) Node::onEnableConnectionCostAtNode.Remove(nodeLabelToken_);
  nodeLabelToken_ = 0;
}

void GamePlayUI::TweenLabelScale(float to) {
  Platform::RectTransform* label = connectionCostUIRef.Get();
  if (!label) return;
  // Only the newest show or hide may run: a hide that finished under a later show would
  // mark the shown label as hidden, and the next hide would then leave it on screen.
  Platform::Tweens::Kill(label->gameObject().id());
  Platform::TweenHandle tween = Platform::Tweens::Scale(label->transform(), to, kLabelSeconds);
  // Only a hide needs a completion step: isDisabled may turn true once the label has shrunk away,
  // while a show has already cleared it.
  if (to == 0) {
    Platform::ObjectRef<GamePlayUI> self(this);
    tween.OnComplete([self] {
      if (GamePlayUI* ui = self.Get()) ui->isDisabled = true;
    });
  }
}

void GamePlayUI::EnableConnectionCostAtNode(Platform::Transform& node, float cost) {
  if (cost <= 0) return;
  if (TutorialPrefs* flags = TutorialPrefs::Instance) {
    // Both flags must be set to keep the label away; any other running tutorial still shows
    // prices.
    if (flags->isRunningGrowthClaimButtonTuto && flags->isRunningAnyTuto) return;
  }
  const bool canPay = GameCurrencyHandler::nuron().RealValue() >= static_cast<double>(cost);
  if (LineManager* lines = LineManager::Instance) {
    lines->UpdateDraggedLine(canPay ? DraggedLineType::DraggedLine_EnoughNuron
                                    : DraggedLineType::DraggedLine_NotEnoughNuron);
  }
  if (Platform::GameObject* cross = cross_ConnectionCost.Get()) cross->SetActive(!canPay);
  Platform::Text* text = costText.Get();
  if (text) text->color = canPay ? Platform::Color{1, 1, 1, 1} : Platform::Color{1, 0, 0, 1};

  Platform::RectTransform* label = connectionCostUIRef.Get();
  if (label) {
    label->SetAnchoredPosition(GetWorldScreenPoint(node));
    // Starting from zero makes the label grow in anew at each node, even if it was still at full
    // size from the last one.
    label->transform().SetLocalScale(Platform::Vec3(0, 0, 0));
  }
  if (text) text->SetText(FormatNumber(static_cast<double>(static_cast<int32_t>(cost)), "#"));
  if (label) label->gameObject().SetActive(true);
  // Cleared before the tween, or the next DisableConnectionCostAtNode would return early and leave
  // the label showing.
  isDisabled = false;
  TweenLabelScale(1);
}

void GamePlayUI::DisableConnectionCostAtNode() {
  // A label already hidden also skips the line update below, so repeated calls cost nothing.
  if (isDisabled) return;
  if (LineManager* lines = LineManager::Instance) {
    lines->UpdateDraggedLine(DraggedLineType::NoNeedToCheckNuron);
  }
  isDisabled = false;
  TweenLabelScale(0);
}

Platform::Vec2 GamePlayUI::GetWorldScreenPoint(const Platform::Transform& worldObject) const {
  // Uses the pan and zoom camera when there is one, so that the label matches the view the player
  // has moved; otherwise the main camera serves.
  Platform::Camera* camera = PanZoom::Instance ? PanZoom::Instance->camera()
                                               : Platform::Camera::Main();
  Platform::Canvas* canvas = UIHandler::Instance ? UIHandler::Instance->canvasRoot.Get()
                                                 : nullptr;
  // Without a camera or a canvas the answer is the canvas centre.
  if (!camera || !canvas) return Platform::Vec2(0, 0);
  const Platform::Vec3 v = camera->WorldToViewportPoint(worldObject.position());
  const Platform::Vec2 size = canvas->size();
  // Viewport coordinates run from 0 to 1 across the view, while the result counts from the centre:
  // 0.75 on a canvas 1000 wide gives 750 - 500 = 250.
  return Platform::Vec2(v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f);
}

void GamePlayUI::CheckAndDrawFinalLine(Node& node) {
  LineManager* lines = LineManager::Instance;
  GameCurrencyHandler* currency = GameCurrencyHandler::Instance;
  if (!lines || !currency) return;
  const float cost = lines->CalculateConnectionCost();
  if (GameCurrencyHandler::nuron().RealValue() > static_cast<double>(cost)) {
    // An affordable drag whose line is not WhiteDotted ends quietly: no charge, no connection and
    // no pop.
    if (lines->currentLineType != LineMatType::WhiteDotted) return;
    // The cost was read once above, so the amount compared with the balance is the amount charged.
    currency->UpdateNuronCurrency(IdleCurrency(cost), true);
    lines->DrawFinalLine();
    return;
  }
  InstantiateNotEnoughNuron(node.transform());
}

void GamePlayUI::InstantiateNotEnoughNuron(const Platform::Transform& worldObject) {
  // Runs before the checks below, so listeners hear of a refusal even when no pop can be made.
  onNodeConnectionFail.Invoke();
  Platform::Transform* panel = gamePlayPanel.Get();
  if (!panel || notEnoughNuronPre.empty()) return;
  // Finished pops are only switched off by their effects: the next refusal takes one of
  // them again, so repeated refusals keep as many pops as ever showed at once.
  std::erase_if(pops_, [](const Platform::ObjectRef<Platform::GameObject>& ref) {
    return ref.Get() == nullptr;
  });
  Platform::GameObject* reused = nullptr;
  // Dead references were erased above, so each one left can be followed without a null check. An
  // inactive pop is free for reuse.
  for (const auto& ref : pops_) {
    if (!ref.Get()->activeSelf()) {
      reused = ref.Get();
      break;
    }
  }
  if (reused) reused->SetActive(true);
  Platform::GameObject& pop =
      reused ? *reused : Platform::World::Current().Instantiate(notEnoughNuronPre, panel);
  if (!reused) pops_.emplace_back(&pop);
  if (auto* rect = pop.GetComponent<Platform::RectTransform>()) {
    rect->SetAnchoredPosition(GetWorldScreenPoint(worldObject));
  }
  if (auto* move = pop.GetComponent<MoveUp>()) move->Init();
  // For a reused pop, Init restores the alphas its last fade left at zero; without it the pop
  // would come back invisible.
  if (auto* fade = pop.GetComponent<FadeObject>()) fade->Init();
}

void GamePlayUI::ResetStatics() { onNodeConnectionFail.Clear(); }

}  // namespace Velmora
