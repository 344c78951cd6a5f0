// Impacts through SDL's haptic API: a short rumble on the first device that supports one.
#include <SDL.h>

#include "platform/Haptics.h"

namespace Velmora::Platform {

namespace {

struct Pulse {
  float strength;
  Uint32 milliseconds;
};

// Short enough to feel like a tap, not a buzz.
constexpr Pulse kPulses[] = {{0.3f, 15}, {0.55f, 25}, {0.85f, 40}};

class SdlHaptics final : public HapticsBackend {
 public:
  explicit SdlHaptics(SDL_Haptic* haptic) : haptic_(haptic) {}
  ~SdlHaptics() override {
    SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }

  void Impact(HapticImpact impact) override {
    const Pulse& pulse = kPulses[static_cast<int>(impact)];
    SDL_HapticRumblePlay(haptic_, pulse.strength, pulse.milliseconds);
  }

 private:
  SDL_Haptic* haptic_;
};

}  // namespace

std::unique_ptr<HapticsBackend> OpenHapticDevice(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      return std::make_unique<SdlHaptics>(haptic);
    }
    SDL_HapticClose(haptic);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  if (why) *why = "no device that can rumble";
  return nullptr;
}

}  // namespace Velmora::Platform
