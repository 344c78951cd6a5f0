/*
 * Gives other code one access point to the main panels and to the three player settings. The
 * settings go straight to Prefs with no cached copy, so a change is seen at the next read. Operate
 * passes the periodic refresh on to three of the panels.
 */
#include "ui/UIHandler.h"

#include "platform/Prefs.h"
#include "platform/ui/Canvas.h"
#include "ui/BottomHUD.h"
#include "ui/GamePlayUI.h"
#include "ui/LevelUpInfoPopup.h"
#include "ui/NodeUpgradeUI.h"
#include "ui/TopHUD.h"

namespace Velmora {

UIHandler* UIHandler::Instance = nullptr;

namespace {

// Reduces stored values to 0 or 1 without writing back: 0 gives 0, 7 gives 1, and a missing key
// takes the default 1.
int ReadSetting(const char* key) { return Platform::Prefs::GetInt(key, 1) == 0 ? 0 : 1; }

}  // namespace

int UIHandler::Sound() { return ReadSetting(kSoundKey); }
void UIHandler::SetSound(int value) { Platform::Prefs::SetInt(kSoundKey, value); }
int UIHandler::Music() { return ReadSetting(kMusicKey); }
void UIHandler::SetMusic(int value) { Platform::Prefs::SetInt(kMusicKey, value); }
int UIHandler::Haptic() { return ReadSetting(kHapticKey); }
void UIHandler::SetHaptic(int value) { Platform::Prefs::SetInt(kHapticKey, value); }

void UIHandler::Fields(Platform::FieldVisitor& f) {
  f("topHUD", topHUD);
  f("bottomHUD", bottomHUD);
  f("nodeUpgradeUIRef", nodeUpgradeUIRef);
  f("gamePlayUI", gamePlayUI);
  f("levelUpInfoPopup", levelUpInfoPopup);
  f("canvasRoot", canvasRoot);
  f("tapHandPre", tapHandPre);
}

void UIHandler::Awake() {
  if (!Instance) Instance = this;
}

void UIHandler::OnDestroy() {
  // A later duplicate never owned Instance, so its destruction must not clear it.
  if (Instance == this) Instance = nullptr;
}

void UIHandler::Operate() {
  // A panel that is unset or destroyed is skipped, and the rest still refresh.
  if (TopHUD* top = topHUD.Get()) top->Operate();
  if (BottomHUD* bottom = bottomHUD.Get()) bottom->Operate();
  if (NodeUpgradeUI* popup = nodeUpgradeUIRef.Get()) popup->Operate();
}

}  // namespace Velmora
