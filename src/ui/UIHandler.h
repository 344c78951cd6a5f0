// The screen interface's hub: the root canvas and the panels other subsystems reach
// through Instance, and the player's three switches (sound effects, music, haptics).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Canvas;
}

class GamePlayUI;

class UIHandler : public Platform::Component {
  VELMORA_COMPONENT(UIHandler)

 public:
  // The first UIHandler set up keeps it.
  static UIHandler* Instance;

  static constexpr const char* kSoundKey = "Sound";
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kHapticKey = "Haptic";

  Platform::ObjectRef<Platform::Canvas> canvasRoot;
  Platform::ObjectRef<GamePlayUI> gamePlayUI;

  // 1 = on, 0 = off; a missing key reads as on. Read from the store on every call and
  // written only by the setters, so a stored value other than 0 or 1 stays as it is
  // until the player flips the switch (and reads as on: only 0 silences).
  int Sound() const;
  void SetSound(int value);
  int Music() const;
  void SetMusic(int value);
  int Haptic() const;
  void SetHaptic(int value);

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Velmora
