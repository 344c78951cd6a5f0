// The screen interface's hub: the root canvas, the panels other subsystems reach through
// Instance, the once-per-second refresh of those panels, and the player's three settings.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora {

namespace Platform {
class Canvas;
}

class BottomHUD;
class GamePlayUI;
class LevelUpInfoPopup;
class NodeUpgradeUI;
class TopHUD;

class UIHandler : public Platform::Component {
  VELMORA_COMPONENT(UIHandler)

 public:
  static constexpr const char* kSoundKey = "Sound";
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kHapticKey = "Haptic";

  // The first UIHandler set up keeps it.
  static UIHandler* Instance;

  Platform::ObjectRef<TopHUD> topHUD;
  Platform::ObjectRef<BottomHUD> bottomHUD;
  Platform::ObjectRef<NodeUpgradeUI> nodeUpgradeUIRef;
  Platform::ObjectRef<GamePlayUI> gamePlayUI;
  Platform::ObjectRef<LevelUpInfoPopup> levelUpInfoPopup;
  Platform::ObjectRef<Platform::Canvas> canvasRoot;
  Platform::ObjectTemplate tapHandPre;

  // 1 on, 0 off; a missing key reads as on. Any stored value other than 0 reads as on
  // and stays as stored until the player flips the setting.
  static int Sound();
  static void SetSound(int value);
  static int Music();
  static void SetMusic(int value);
  static int Haptic();
  static void SetHaptic(int value);

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // The one-second refresh: top bar, bottom bar, then the node popup.
  void Operate();
};

}  // namespace Velmora
