/*
 * Connects tester buttons to live game singletons: Start finds each button by name under the panel
 * and hooks it to the method of that name. The currency, level and interface actions do nothing
 * while their target is absent. Arming the wipe only sets a flag. The wipe itself runs later,
 * either in WipeIfArmed on a given store or in OnDestroy through Prefs, and OnDestroy leaves a
 * static mark for TakeWipeAtSceneEnd to hand over.
 */
#include "debug/Cheat.h"

#include <utility>

#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrency.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/UIHandler.h"

namespace Velmora {

namespace {
void Show(Platform::ObjectRef<Platform::GameObject>& object, bool shown) {
  if (Platform::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void Cheat::Fields(Platform::FieldVisitor& f) {
  f("cheatPanel", cheatPanel);
  f("fpsText", fpsText);
}

void Cheat::Start() {
  Platform::GameObject* panel = cheatPanel.Get();
  if (!panel) return;
  // The strings are object names in the scene, so renaming an object there leaves its button
  // without an action and reports nothing.
  static constexpr std::pair<const char*, void (Cheat::*)()> kButtons[] = {
      {"OnClickCloseCheatPanel", &Cheat::OnClickCloseCheatPanel},
      {"AddCash", &Cheat::AddCash},
      {"AddGems", &Cheat::AddGems},
      {"IncreaseLevel", &Cheat::IncreaseLevel},
      {"EnableUI", &Cheat::EnableUI},
      {"DisableUI", &Cheat::DisableUI},
      {"EnableFPS", &Cheat::EnableFPS},
      {"DisableFPS", &Cheat::DisableFPS},
      {"ClearOnLaunch", &Cheat::ClearOnLaunch},
      {"DontClearOnLaunch", &Cheat::DontClearOnLaunch},
  };
  // The listeners hold this reference and look it up on each click, rather than keeping a bare
  // pointer to the component.
  Platform::ObjectRef<Cheat> self(this);
  for (const auto& [name, method] : kButtons) {
    Platform::Transform* found = panel->transform().Find(name);
    Platform::Button* button = found ? found->gameObject().GetComponent<Platform::Button>() : nullptr;
    // A panel may carry just some of the buttons; the rest of the table is still hooked up.
    if (!button) continue;
    // The init-capture copies the method pointer, since C++17 does not let a lambda capture a
    // structured binding directly.
    button->onClick.AddListener([self, method = method] {
      if (Cheat* cheat = self.Get()) (cheat->*method)();
    });
  }
}

void Cheat::OnClickCloseCheatPanel() { Show(cheatPanel, false); }

void Cheat::AddCash() {
  if (GameCurrencyHandler::Instance)
    GameCurrencyHandler::Instance->UpdateNuronCurrency(IdleCurrency(10, 60), false);
}

void Cheat::AddGems() {
  if (GameCurrencyHandler::Instance) GameCurrencyHandler::Instance->UpdateDNA(100, false);
}

void Cheat::IncreaseLevel() {
  if (!GameManager::Instance) return;
  if (LockUnlockDataHandler* levels = GameManager::Instance->lockUnlockDataHandler.Get())
    levels->INcreaselevel();
}

// The interface has no camera of its own: its canvas is all there is to switch.
void Cheat::EnableUI() {
  if (UIHandler::Instance)
    if (Platform::Canvas* root = UIHandler::Instance->canvasRoot.Get())
      root->gameObject().SetActive(true);
}

void Cheat::DisableUI() {
  if (UIHandler::Instance)
    if (Platform::Canvas* root = UIHandler::Instance->canvasRoot.Get())
      root->gameObject().SetActive(false);
}

void Cheat::EnableFPS() { Show(fpsText, true); }
void Cheat::DisableFPS() { Show(fpsText, false); }

// With no TutorialPrefs object alive, the static setter still records the choice.
void Cheat::ClearOnLaunch() {
  if (TutorialPrefs::Instance) {
    TutorialPrefs::Instance->SetClearOnLaunch(true);
  } else {
    TutorialPrefs::SetIsClearOnLaunch(true);
  }
}

void Cheat::DontClearOnLaunch() {
  if (TutorialPrefs::Instance) {
    TutorialPrefs::Instance->SetClearOnLaunch(false);
  } else {
    TutorialPrefs::SetIsClearOnLaunch(false);
  }
}

bool Cheat::WipeIfArmed(Platform::PrefsStore& store) {
  // A missing key reads as 0, so a store that was never armed is left untouched.
  if (store.GetInt(TutorialPrefs::kClearOnLaunchKey, 0) != 1) return false;
  // Records the game keeps in memory join a flush; saved first, they cannot follow the
  // wipe into its transaction and outlive it.
  store.Flush();
  // The flag goes with the other keys, so a second call on the same store returns false.
  store.DeleteAll();
  if (!store.Flush()) {
    Platform::Log::Write("cheat: the armed wipe could not be saved: " + store.LastFlushFailure());
  } else {
    Platform::Log::Write("cheat: saved game wiped as armed");
  }
  // True means the flag was set, even when the save failed and was only logged.
  return true;
}

bool Cheat::wipedAtSceneEnd_ = false;

// Reads and clears the mark in one step, so the wipe is reported to one caller.
bool Cheat::TakeWipeAtSceneEnd() { return std::exchange(wipedAtSceneEnd_, false); }
void Cheat::ResetStatics() { wipedAtSceneEnd_ = false; }

void Cheat::OnDestroy() {
  if (!TutorialPrefs::IsClearOnLaunch()) return;
  // Not saved yet: the session's last save, after every object has ended, carries it.
  Platform::Prefs::DeleteAll();
  wipedAtSceneEnd_ = true;
  Platform::Log::Write("cheat: saved game wiped as armed");
}

}  // namespace Velmora
