/*
 * Copies texts that the currency handler and the progression have already prepared into the bar's
 * widgets, computing no amounts itself. Balances are pulled by Operate, while a level change
 * arrives as a callback without data, upon which ShowLevelDisplay reads the progression's current
 * values. A missing widget or owner is skipped, leaving the other texts to update.
 */
#include "ui/TopHUD.h"

#include "core/GameCurrencyHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"

namespace Velmora {

Platform::Callbacks<> TopHUD::onClickSetting;

void TopHUD::Fields(Platform::FieldVisitor& f) {
  f("nuronText", nuronText);
  f("dnaCount", dnaCount);
  f("nuronPerSecText", nuronPerSecText);
  f("levelUpText", levelUpText);
  f("levelUpCellCountText", levelUpCellCountText);
  f("levelProgressImage", levelProgressImage);
  f("settingRoot", settingRoot);
  f("settingButton", settingButton);
}

void TopHUD::Awake() {
  // Subscribed before any Start, so the progression's first push at its set-up is seen.
  levelToken_ = LockUnlockDataHandler::onLevelDisplayChanged.Add(
      Platform::WhileAlive<&TopHUD::ShowLevelDisplay>(*this));
  if (Platform::Button* button = settingButton.Get()) {
    // The listener captures nothing and touches only the static list, so it does not depend on
    // this HUD's lifetime.
    button->onClick.AddListener([] { onClickSetting.Invoke(); });
  }
}

void TopHUD::Start() {
  // Picks up level values computed before this HUD subscribed, which no later callback would
  // repeat.
  ShowLevelDisplay();
  Operate();
}

void TopHUD::OnDestroy() {
  // Token 0 means not subscribed, so a HUD destroyed before Awake removes nothing.
  if (levelToken_ != 0) LockUnlockDataHandler::onLevelDisplayChanged.Remove(levelToken_);
  levelToken_ = 0;
}

void TopHUD::Operate() {
  if (GameCurrencyHandler* currency = GameCurrencyHandler::Instance) {
    if (Platform::Text* t = nuronText.Get()) t->SetText(currency->nuronString);
    if (Platform::Text* t = dnaCount.Get()) t->SetText(currency->dnaString);
  }
  if (LockUnlockDataHandler* progression = LockUnlockDataHandler::Current()) {
    if (Platform::Text* t = nuronPerSecText.Get()) {
      t->SetText(progression->perSecEarningString + "/秒");
    }
  }
}

void TopHUD::UpdateLevelUpProgress(float fillValue, const std::string& str1,
                                   const std::string& str2) {
  if (Platform::Image* bar = levelProgressImage.Get()) bar->fillAmount = fillValue;
  if (Platform::Text* t = levelUpCellCountText.Get()) t->SetText(str1 + "/" + str2);
}

void TopHUD::SetLevelText(const std::string& text) {
  if (Platform::Text* t = levelUpText.Get()) t->SetText(text);
}

void TopHUD::ShowLevelDisplay() {
  LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
  if (!progression) return;
  // Before the progression's set-up its texts are empty: nothing worth showing yet.
  if (!progression->levelUpText.empty()) SetLevelText(progression->levelUpText);
  // An empty str2 would show a count with nothing after the slash; with "3" and "10" it reads
  // "3/10".
  if (!progression->str2.empty()) {
    UpdateLevelUpProgress(progression->levelProgressFill, progression->str1, progression->str2);
  }
}

void TopHUD::ResetStatics() { onClickSetting.Clear(); }

}  // namespace Velmora
