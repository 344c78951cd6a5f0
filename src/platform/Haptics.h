// Haptics: short impacts felt in the hand. The session installs the SDL haptic device when
// one with rumble exists (platform/sdl); otherwise impacts do nothing, and there is no
// fallback to a long plain vibration.
#pragma once

#include <memory>
#include <string>

namespace Velmora::Platform {

enum class HapticImpact { Light, Medium, Heavy };

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Impact(HapticImpact impact) = 0;
};

// Opens the first haptic device that can rumble. nullptr with `why` set when there is none.
std::unique_ptr<HapticsBackend> OpenHapticDevice(std::string* why);

namespace Haptics {

// `backend` is not owned; nullptr means no device.
void Install(HapticsBackend* backend);
bool HasDevice();
void Impact(HapticImpact impact);

}  // namespace Haptics

}  // namespace Velmora::Platform
