// The settings panel: three switches (sound effects, music, haptics) and four buttons that
// only give feedback. It grows open from the HUD's settings button and shrinks closed;
// its close button appears only once it is fully open.
//
// A switch reads as on for any stored value but 0, everywhere (the look, the flip, the
// sound itself), so an odd stored value never shows one thing and does another; it is
// rewritten only when the player flips the switch.
#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class SettingPanel : public Platform::Component {
  VELMORA_COMPONENT(SettingPanel)

 public:
  static constexpr float kTweenSeconds = 0.3f;

  Platform::ObjectRef<Platform::Image> soundImage, musicImage, hapticImage;
  Platform::Sprite soundOn_Sprite, soundOff_Sprite;
  Platform::Sprite musicOn_Sprite, musicOff_Sprite;
  Platform::Sprite hapticOn_Sprite, hapticOff_Sprite;
  Platform::ObjectRef<Platform::Button> closeButton;
  Platform::ObjectRef<Platform::Transform> bg;  // its parent is the root shown and hidden

  // The buttons bound to the operations below when the panel wakes.
  Platform::ObjectRef<Platform::Button> settingsButton, soundButton, musicButton, hapticButton;
  Platform::ObjectRef<Platform::Button> privacyButton, rateUsButton, themeButton, resetButton;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;

  void OnClickSettingsButton();
  void OnClickCloseButton();
  void OnClickSound();
  void OnClickMusic();
  void OnClickhaptic();
  void OnClickPrivacySetting();
  void OnClickRateUs();
  void OnClickTheme();
  void OnClickReset();
  void EnableCloseButton();
  void DisableCloseButton();

 private:
  void Bind(const Platform::ObjectRef<Platform::Button>& button, void (SettingPanel::*handler)());
  void ShowSwitches();
};

}  // namespace Velmora
