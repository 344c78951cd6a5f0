/*
 * Runs the settings panel: its buttons, its three switches and its opening and closing animation.
 * Awake binds the buttons to their handlers, then Start shows the stored switch states and hides
 * the close button. Each switch handler reads the setting from UIHandler, flips it, updates the
 * image and stores the result. Opening and closing both scale bg, while its parent is the object
 * switched on and off, and the close button changes state only when a tween completes.
 */
#include "ui/SettingPanel.h"

#include "platform/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/HapticTouchManager.h"
#include "ui/SoundController.h"
#include "ui/UIHandler.h"

namespace Velmora {

namespace {

// Picks the sprite for a switch; an unset image is skipped, so the setting still works without its
// picture.
void Show(const Platform::ObjectRef<Platform::Image>& image, bool on,
          const Platform::Sprite& onSprite, const Platform::Sprite& offSprite) {
  if (Platform::Image* i = image.Get()) i->sprite = on ? onSprite : offSprite;
}

void Feedback() {
  SoundController::PlaySound(SoundController::TapSound);
  HapticTouchManager::MediumHapticTouch();
}

}  // namespace

void SettingPanel::Fields(Platform::FieldVisitor& f) {
  f("soundImage", soundImage);
  f("musicImage", musicImage);
  f("hapticImage", hapticImage);
  f("soundOn_Sprite", soundOn_Sprite);
  f("soundOff_Sprite", soundOff_Sprite);
  f("musicOn_Sprite", musicOn_Sprite);
  f("musicOff_Sprite", musicOff_Sprite);
  f("hapticOn_Sprite", hapticOn_Sprite);
  f("hapticOff_Sprite", hapticOff_Sprite);
  f("closeButton", closeButton);
  f("bg", bg);
  f("settingsButton", settingsButton);
  f("soundButton", soundButton);
  f("musicButton", musicButton);
  f("hapticButton", hapticButton);
  f("privacyButton", privacyButton);
  f("rateUsButton", rateUsButton);
  f("themeButton", themeButton);
  f("resetButton", resetButton);
}

// Attaches a member function to a button, skipping buttons that are not set. The listener holds a
// reference instead of a bare this, so a click after the panel is gone does nothing.
void SettingPanel::Bind(const Platform::ObjectRef<Platform::Button>& button,
                        void (SettingPanel::*handler)()) {
  Platform::Button* b = button.Get();
  if (!b) return;
  Platform::ObjectRef<SettingPanel> self(this);
  b->onClick.AddListener([self, handler] {
    if (SettingPanel* panel = self.Get()) (panel->*handler)();
  });
}

void SettingPanel::Awake() {
  Bind(settingsButton, &SettingPanel::OnClickSettingsButton);
  Bind(closeButton, &SettingPanel::OnClickCloseButton);
  Bind(soundButton, &SettingPanel::OnClickSound);
  Bind(musicButton, &SettingPanel::OnClickMusic);
  Bind(hapticButton, &SettingPanel::OnClickhaptic);
  Bind(privacyButton, &SettingPanel::OnClickPrivacySetting);
  Bind(rateUsButton, &SettingPanel::OnClickRateUs);
  Bind(themeButton, &SettingPanel::OnClickTheme);
  Bind(resetButton, &SettingPanel::OnClickReset);
}

void SettingPanel::Start() {
  ShowSwitches();
  DisableCloseButton();
}

void SettingPanel::ShowSwitches() {
  const UIHandler* ui = UIHandler::Instance;
  // Without a UIHandler the images keep the sprites they already have.
  if (!ui) return;
  Show(soundImage, ui->Sound() != 0, soundOn_Sprite, soundOff_Sprite);
  Show(musicImage, ui->Music() != 0, musicOn_Sprite, musicOff_Sprite);
  Show(hapticImage, ui->Haptic() != 0, hapticOn_Sprite, hapticOff_Sprite);
}

void SettingPanel::OnClickSettingsButton() {
  Feedback();
  Platform::Transform* body = bg.Get();
  if (!body) return;
  // A close still in progress would go on shrinking the body and, at its end, switch the root off
  // under the panel being opened.
  Platform::Tweens::Kill(body->gameObject().id());
  // Closing leaves the body at full scale, so it is set to zero before the root is switched on;
  // otherwise the panel would appear at full size before growing.
  body->SetLocalScale({0, 0, 0});
  if (Platform::Transform* root = body->parent()) root->gameObject().SetActive(true);
  Platform::ObjectRef<SettingPanel> self(this);
  Platform::ObjectRef<Platform::Transform> target(body);
  // The tween may outlast the panel or the body, so each is held by its own reference and checked
  // separately on completion.
  Platform::Tweens::Scale(*body, 1.0f, kTweenSeconds).OnComplete([self, target] {
    if (Platform::Transform* t = target.Get()) t->SetLocalScale({1, 1, 1});
    if (SettingPanel* panel = self.Get()) panel->EnableCloseButton();
  });
}

void SettingPanel::OnClickCloseButton() {
  Feedback();
  Platform::Transform* body = bg.Get();
  if (!body) return;
  // Stops an unfinished opening, whose completion would enable the close button while the panel
  // shrinks. The new tween starts from whatever scale the body has reached.
  Platform::Tweens::Kill(body->gameObject().id());
  Platform::ObjectRef<SettingPanel> self(this);
  Platform::ObjectRef<Platform::Transform> target(body);
  Platform::Tweens::Scale(*body, 0.0f, kTweenSeconds).OnComplete([self, target] {
    if (Platform::Transform* t = target.Get()) {
      // The root is switched off first, so putting the body back to full scale is not seen.
      if (Platform::Transform* root = t->parent()) root->gameObject().SetActive(false);
      t->SetLocalScale({1, 1, 1});
    }
    if (SettingPanel* panel = self.Get()) panel->DisableCloseButton();
  });
}

void SettingPanel::OnClickSound() {
  UIHandler* ui = UIHandler::Instance;
  if (!ui) return;
  // The new state is the opposite of the stored one: stored 1 gives on = false and writes 0;
  // stored 0 gives on = true and writes 1.
  const bool on = ui->Sound() == 0;
  Show(soundImage, on, soundOn_Sprite, soundOff_Sprite);
  // Must come before the tap sound, because PlaySound reads the stored switch.
  ui->SetSound(on ? 1 : 0);
  // Heard only when sound has just come on.
  SoundController::PlaySound(SoundController::TapSound);
}

void SettingPanel::OnClickMusic() {
  UIHandler* ui = UIHandler::Instance;
  if (!ui) return;
  const bool on = ui->Music() == 0;
  Show(musicImage, on, musicOn_Sprite, musicOff_Sprite);
  ui->SetMusic(on ? 1 : 0);
  // BGSound takes a mute flag, hence the negation: switching music on passes false. The source is
  // not restarted, only muted or unmuted.
  SoundController::BGSound(!on);
  SoundController::PlaySound(SoundController::TapSound);
}

void SettingPanel::OnClickhaptic() {
  UIHandler* ui = UIHandler::Instance;
  if (!ui) return;
  const bool on = ui->Haptic() == 0;
  Show(hapticImage, on, hapticOn_Sprite, hapticOff_Sprite);
  ui->SetHaptic(on ? 1 : 0);
  // This tap obeys the sound switch, not the haptic one just changed.
  SoundController::PlaySound(SoundController::TapSound);
}

void SettingPanel::OnClickPrivacySetting() { Feedback(); }
void SettingPanel::OnClickRateUs() { Feedback(); }
void SettingPanel::OnClickTheme() { Feedback(); }
void SettingPanel::OnClickReset() { Feedback(); }

// Called when the opening tween completes; a missing button is ignored.
void SettingPanel::EnableCloseButton() {
  if (Platform::Button* b = closeButton.Get()) b->gameObject().SetActive(true);
}

void SettingPanel::DisableCloseButton() {
  if (Platform::Button* b = closeButton.Get()) b->gameObject().SetActive(false);
}

}  // namespace Velmora
