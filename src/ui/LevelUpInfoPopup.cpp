/*
 * Shows the level-up popup with the cell total and one row for each newly named part, and closes
 * it on OK. The static level-up signal leads to EnableLevelUpInfo, which fills the panel while it
 * is scaled to 0, activates its parent and grows it. OK plays its sound and shrinks the panel, and
 * the parent is switched off only when the shrink has ended. Both directions go through
 * TweenPanel, so the newest request replaces the one in progress.
 */
#include "ui/LevelUpInfoPopup.h"

#include <algorithm>

#include "growth/OrganDataHandler.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"

namespace Velmora {

Platform::Callbacks<> LevelUpInfoPopup::onClickOKSound;
std::function<std::vector<std::string>()> LevelUpInfoPopup::getLevelUpInfoText;

void LevelUpInfoPopup::Fields(Platform::FieldVisitor& f) {
  f("levelUpObject", levelUpObject);
  f("cellCount", cellCount);
  f("objectList", objectList);
  f("descriList", descriList);
  f("okButton", okButton);
}

void LevelUpInfoPopup::Awake() {
  levelUpToken_ = LockUnlockDataHandler::onLevelUp.Add(
      Platform::WhileAlive<&LevelUpInfoPopup::EnableLevelUpInfo>(*this));
  if (Platform::Button* button = okButton.Get()) {
    button->onClick.AddListener(Platform::WhileAlive<&LevelUpInfoPopup::OnClickOK>(*this));
  }
}

// The signal is static and outlives this popup, so the subscription is removed by its token; 0
// means there is none.
void LevelUpInfoPopup::OnDestroy() {
  if (levelUpToken_ != 0) LockUnlockDataHandler::onLevelUp.Remove(levelUpToken_);
  levelUpToken_ = 0;
}

// Null when the panel is missing or has no parent, so callers must check before switching it.
Platform::GameObject* LevelUpInfoPopup::PanelParent() const {
  Platform::GameObject* panel = levelUpObject.Get();
  Platform::Transform* parent = panel ? panel->transform().parent() : nullptr;
  return parent ? &parent->gameObject() : nullptr;
}

// Without a panel this returns early and `done` is never called.
void LevelUpInfoPopup::TweenPanel(float to, std::function<void()> done) {
  Platform::GameObject* panel = levelUpObject.Get();
  if (!panel) return;
  // A level-up during the close grows the popup again; the close must not hide it later.
  Platform::Tweens::Kill(panel->id());
  Platform::Tweens::Scale(panel->transform(), to, kTweenSeconds).OnComplete(std::move(done));
}

void LevelUpInfoPopup::EnableLevelUpInfo() {
  // All rows go off first, since the last level may have filled more: after three names, a level
  // with one would otherwise still show two old rows.
  for (const auto& row : objectList) {
    if (Platform::GameObject* object = row.Get()) object->SetActive(false);
  }
  if (Platform::Text* text = cellCount.Get()) {
    text->SetText(LockUnlockDataHandler::totalCellsGenerated().ToShortString());
  }
  if (Platform::GameObject* panel = levelUpObject.Get()) {
    // Set before the parent is activated, so the panel does not appear at full size before it
    // grows.
    panel->transform().SetLocalScale(Platform::Vec3(0, 0, 0));
  }
  // The growth data names the parts; a test may stand in for it.
  std::vector<std::string> names;
  // The hook wins over the growth data when both exist. With neither, the list stays empty and the
  // popup shows only the cell total.
  if (getLevelUpInfoText) {
    names = getLevelUpInfoText();
  } else if (OrganDataHandler* growth = OrganDataHandler::Instance) {
    names = growth->GetLevelUpInfoText();
  }
  // More names than rows: show the ones that fit rather than reach past the rows.
  const std::size_t rows = std::min(objectList.size(), descriList.size());
  if (names.size() > rows && !reportedTooManyNames_) {
    reportedTooManyNames_ = true;
    Platform::Log::Write("LevelUpInfoPopup: " + std::to_string(names.size()) + " names for " +
                         std::to_string(rows) + " rows; showing the first " +
                         std::to_string(rows));
  }
  for (std::size_t i = 0; i < names.size() && i < rows; ++i) {
    if (Platform::Text* text = descriList[i].Get()) text->SetText(names[i]);
    if (Platform::GameObject* object = objectList[i].Get()) object->SetActive(true);
  }
  if (Platform::GameObject* parent = PanelParent()) parent->SetActive(true);
  // The popup may be destroyed while the tween runs, so the callback looks it up again instead of
  // holding `this`.
  Platform::ObjectRef<LevelUpInfoPopup> self(this);
  TweenPanel(1, [self] {
    LevelUpInfoPopup* popup = self.Get();
    Platform::GameObject* parent = popup ? popup->PanelParent() : nullptr;
    if (!parent) return;
    // Off and on again in one go leaves the parent active, and anything beneath it that acts on
    // activation does so again with the panel at full size.
    parent->SetActive(false);
    parent->SetActive(true);
  });
}

void LevelUpInfoPopup::OnClickOK() {
  onClickOKSound.Invoke();
  DisableLevelUpInfo();
}

void LevelUpInfoPopup::DisableLevelUpInfo() {
  Platform::ObjectRef<LevelUpInfoPopup> self(this);
  // The parent is hidden in the completion callback; hiding it at once would cut off the shrink.
  TweenPanel(0, [self] {
    LevelUpInfoPopup* popup = self.Get();
    if (Platform::GameObject* parent = popup ? popup->PanelParent() : nullptr) {
      parent->SetActive(false);
    }
  });
}

void LevelUpInfoPopup::ResetStatics() {
  onClickOKSound.Clear();
  // An empty function sends EnableLevelUpInfo back to the growth data.
  getLevelUpInfoText = nullptr;
}

}  // namespace Velmora
