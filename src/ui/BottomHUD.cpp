/*
 * Runs the two upgrade buttons of the bottom bar: it fills their labels, tints them by what the
 * balance can pay and buys on a press. Init borrows the two upgrade records from the progression,
 * and the other methods read prices and values through those pointers, skipping their work while a
 * pointer is null. A press asks the record whether it can upgrade, then either levels it up and
 * rewrites that button's labels or shows a refusal pop. Both outcomes create their effect through
 * AddEffect, which also clears out finished ones.
 */
#include "ui/BottomHUD.h"

#include <algorithm>

#include "core/GameCurrencyHandler.h"
#include "core/NumberFormat.h"
#include "platform/Log.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/FadeObject.h"
#include "ui/MoveUp.h"

namespace Velmora {

Platform::Callbacks<> BottomHUD::onUpgradeButtonTap;

namespace {

// An unset or dead reference is skipped, so a bar that lacks a label still works.
void SetText(const Platform::ObjectRef<Platform::Text>& ref, std::string text) {
  if (Platform::Text* t = ref.Get()) t->SetText(std::move(text));
}

void ShowAffordable(const Platform::ObjectRef<Platform::Image>& ref, bool affordable,
                    const Platform::Sprite& enable, const Platform::Sprite& disable) {
  if (Platform::Image* image = ref.Get()) image->sprite = affordable ? enable : disable;
}

}  // namespace

void BottomHUD::Fields(Platform::FieldVisitor& f) {
  f("speedButtonRoot", speedButtonRoot);
  f("earningButtonRoot", earningButtonRoot);
  f("speedButton", speedButton);
  f("earningButton", earningButton);
  f("speedButtonImage", speedButtonImage);
  f("earningButtonImage", earningButtonImage);
  f("bgEnableSprite", bgEnableSprite);
  f("bgDisableSprite", bgDisableSprite);
  f("speedPercentage", speedPercentage);
  f("speedDiff", speedDiff);
  f("speedUpgradeCost", speedUpgradeCost);
  f("earningPercentage", earningPercentage);
  f("earningDiff", earningDiff);
  f("earningUpgradeCost", earningUpgradeCost);
  f("speedUpgradeCostIcon", speedUpgradeCostIcon);
  f("earningUpgradeCostIcon", earningUpgradeCostIcon);
  f("upgradeButtonParticlePre", upgradeButtonParticlePre);
  f("notEnoughNuronParticle", notEnoughNuronParticle);
}

// Every activation binds afresh, so a button never carries two copies of its handler.
void BottomHUD::OnEnable() {
  if (Platform::Button* button = speedButton.Get()) {
    // This takes off listeners added by other code too, so a listener put on the button elsewhere
    // does not survive the next activation of the bar.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(Platform::WhileAlive<&BottomHUD::OnClickSpeedUpgrade>(*this));
  }
  if (Platform::Button* button = earningButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(Platform::WhileAlive<&BottomHUD::OnClickEarningUpgrade>(*this));
  }
}

// Without a progression the pointers stay as they were, null on a first call, and the labels keep
// their text until Init is called again.
void BottomHUD::Init() {
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  if (!progression) return;
  // These point into the progression object itself, so Init must run again if that object is ever
  // replaced.
  earningUpgradeInfo = &progression->earningUpgradeInfo;
  speedUpgradeInfo = &progression->speedUpgradeInfo;
  UpdateSpeedButtonUI();
  UpdateEarningButtonUI();
}

// Until the part unlock step is stored as done, each call switches both roots off again, even if
// something else has shown them. Nothing in this method switches them back on.
void BottomHUD::Operate() {
  if (!TutorialPrefs::IsPartUnlockTutorialDone()) {
    if (Platform::GameObject* root = earningButtonRoot.Get()) root->SetActive(false);
    if (Platform::GameObject* root = speedButtonRoot.Get()) root->SetActive(false);
    return;
  }
  const IdleCurrency balance = GameCurrencyHandler::nuron();
  if (speedUpgradeInfo) {
    // An exact match counts as affordable: a cost of 50 with a balance of 50 gets the enabled
    // sprite, a balance of 49 the disabled one. This is display only; the press asks CanUpgrade
    // for itself.
    ShowAffordable(speedButtonImage, speedUpgradeInfo->currentUpgradeCost <= balance,
                   bgEnableSprite, bgDisableSprite);
  }
  if (earningUpgradeInfo) {
    ShowAffordable(earningButtonImage, earningUpgradeInfo->currentUpgradeCost <= balance,
                   bgEnableSprite, bgDisableSprite);
  }
}

void BottomHUD::UpdateSpeedButtonUI() {
  if (!speedUpgradeInfo) return;
  SetText(speedPercentage, speedUpgradeInfo->currentUpgradeValueString + " 秒");
  // The minus sign is added by hand, so the deductor has to be a positive amount or the label
  // would carry two signs.
  SetText(speedDiff, "-" + FormatNumber(speedUpgradeInfo->upgradeValueDeductor, "#.##") + " 秒");
  SetText(speedUpgradeCost, speedUpgradeInfo->currentUpgradeCostString);
}

void BottomHUD::UpdateEarningButtonUI() {
  if (!earningUpgradeInfo) return;
  SetText(earningPercentage, earningUpgradeInfo->currentUpgradeValueString + "/细胞");
  IdleCurrency diff = earningUpgradeInfo->GetDiffAmount();
  // Above 1e30 the difference is written in the short currency form; at 1e30 and below the plain
  // number from GetDiff is formatted with up to two decimals.
  SetText(earningDiff, "+" +
                           (diff > IdleCurrency(1e30) ? diff.ToShortString(false, "#.##")
                                                      : FormatNumber(earningUpgradeInfo->GetDiff(), "#.##")) +
                           "/细胞");
  SetText(earningUpgradeCost, earningUpgradeInfo->currentUpgradeCostString);
}

// The tap signal goes out before the check, so a refused press is heard as well. A missing record
// takes the same path as too small a balance. After a purchase only the labels change here; the
// background waits for the next Operate.
void BottomHUD::OnClickSpeedUpgrade() {
  onUpgradeButtonTap.Invoke();
  if (speedUpgradeInfo && speedUpgradeInfo->CanUpgrade()) {
    speedUpgradeInfo->LevelUpgrade();
    UpdateSpeedButtonUI();
    if (Platform::Image* icon = speedUpgradeCostIcon.Get()) InstantiateNuronParticle(icon->transform());
    return;
  }
  Platform::Log::Write("Not Enough Nuron");
  if (Platform::GameObject* root = speedButtonRoot.Get()) {
    InstantiateNotEnoughNuronParticle(root->transform());
  }
}

// Follows the same order as the speed button, but with the earning record: the burst appears at
// the cost icon and the refusal pop at the button's root.
void BottomHUD::OnClickEarningUpgrade() {
  onUpgradeButtonTap.Invoke();
  if (earningUpgradeInfo && earningUpgradeInfo->CanUpgrade()) {
    earningUpgradeInfo->LevelUpgrade();
    UpdateEarningButtonUI();
    if (Platform::Image* icon = earningUpgradeCostIcon.Get()) {
      InstantiateNuronParticle(icon->transform());
    }
    return;
  }
  Platform::Log::Write("Not Enough Nuron");
  if (Platform::GameObject* root = earningButtonRoot.Get()) {
    InstantiateNotEnoughNuronParticle(root->transform());
  }
}

// Sweeps effects_ before adding, and both buttons and both kinds of effect share that list. With
// one entry destroyed, one switched off and one still showing, the first two are dropped and the
// new copy makes two.
Platform::GameObject& BottomHUD::AddEffect(const Platform::ObjectTemplate& effect,
                                           Platform::Transform& parent) {
  // The predicate does two jobs: it destroys a copy that is switched off, and it also drops
  // references whose object has already gone.
  std::erase_if(effects_, [](const Platform::ObjectRef<Platform::GameObject>& ref) {
    Platform::GameObject* copy = ref.Get();
    if (copy && !copy->activeSelf()) copy->world().Destroy(*copy);
    return !copy || !copy->activeSelf();
  });
  Platform::GameObject& copy = Platform::World::Current().Instantiate(effect, &parent);
  copy.transform().SetLocalPosition(Platform::Vec3(0, 0, 0));
  effects_.emplace_back(&copy);
  return copy;
}

// The success burst rises and fades like the refusal pop, then switches itself off.
void BottomHUD::InstantiateNuronParticle(Platform::Transform& parent) {
  if (upgradeButtonParticlePre.empty()) return;
  Platform::GameObject& burst = AddEffect(upgradeButtonParticlePre, parent);
  if (auto* move = burst.GetComponent<MoveUp>()) move->Init();
  // FadeObject switches the copy off at its end, which is how AddEffect recognises it as finished.
  // A template without one would stay in effects_ for as long as it is active.
  if (auto* fade = burst.GetComponent<FadeObject>()) fade->Init();
}

void BottomHUD::InstantiateNotEnoughNuronParticle(Platform::Transform& parent) {
  if (notEnoughNuronParticle.empty()) return;
  Platform::GameObject& pop = AddEffect(notEnoughNuronParticle, parent);
  if (auto* move = pop.GetComponent<MoveUp>()) move->Init();
  if (auto* fade = pop.GetComponent<FadeObject>()) fade->Init();
}

// The callback list is static and outlives any one bar, so its subscribers have to be cleared
// explicitly.
void BottomHUD::ResetStatics() { onUpgradeButtonTap.Clear(); }

}  // namespace Velmora
