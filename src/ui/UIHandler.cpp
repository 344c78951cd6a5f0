#include "ui/UIHandler.h"

#include "platform/Prefs.h"
#include "platform/ui/Canvas.h"
#include "ui/GamePlayUI.h"

namespace Velmora {

UIHandler* UIHandler::Instance = nullptr;

int UIHandler::Sound() const { return Platform::Prefs::GetInt(kSoundKey, 1); }
void UIHandler::SetSound(int value) { Platform::Prefs::SetInt(kSoundKey, value); }
int UIHandler::Music() const { return Platform::Prefs::GetInt(kMusicKey, 1); }
void UIHandler::SetMusic(int value) { Platform::Prefs::SetInt(kMusicKey, value); }
int UIHandler::Haptic() const { return Platform::Prefs::GetInt(kHapticKey, 1); }
void UIHandler::SetHaptic(int value) { Platform::Prefs::SetInt(kHapticKey, value); }

void UIHandler::Fields(Platform::FieldVisitor& f) {
  f("canvasRoot", canvasRoot);
  f("gamePlayUI", gamePlayUI);
}

void UIHandler::Awake() {
  if (!Instance) Instance = this;
}

void UIHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace Velmora
