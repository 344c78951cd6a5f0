// The testers' cheat panel: currency, a level, the whole interface on or off, the
// frame-rate readout, and a wipe of the saved game armed for when the game ends.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class PrefsStore;
}

class Cheat : public Platform::Component {
  VELMORA_COMPONENT(Cheat)

 public:
  Platform::ObjectRef<Platform::GameObject> cheatPanel;
  Platform::ObjectRef<Platform::GameObject> fpsText;

  void Fields(Platform::FieldVisitor& f) override;
  // Each button under the panel named after one of the methods below runs it.
  void Start() override;
  void OnDestroy() override;

  void OnClickCloseCheatPanel();
  void AddCash();
  void AddGems();
  void IncreaseLevel();
  void EnableUI();
  void DisableUI();
  void EnableFPS();
  void DisableFPS();
  void ClearOnLaunch();
  void DontClearOnLaunch();

  // When the clear-on-launch flag is set in `store`, wipes every key of it, the flag too,
  // and saves the wipe at once in one transaction (the file is copied aside first).
  // For when the system closes the app from the background, possibly on the system's
  // event thread: it touches nothing but the store.
  static bool WipeIfArmed(Platform::PrefsStore& store);
  // True once, after a panel wiped the store as its scene ended: objects that end after
  // it may still write (their last records), so the session wipes again once the whole
  // scene is gone, in the same save as the first wipe.
  static bool TakeWipeAtSceneEnd();
  static void ResetStatics();

 private:
  static bool wipedAtSceneEnd_;
};

}  // namespace Velmora
