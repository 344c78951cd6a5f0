// The game's haptic impacts, given only while the player's haptic switch is on. The game
// uses the medium one everywhere.
#pragma once

namespace Velmora {

class HapticTouchManager {
 public:
  HapticTouchManager() = delete;

  static void LightHapticTouch();
  static void MediumHapticTouch();
  static void HeavyHapticTouch();
};

}  // namespace Velmora
