// The game's sound: its background music and its few effects, each an audio source in the
// scene found by its path when the controller starts. Every effect goes through PlaySound,
// which obeys the player's sound switch at each call; the music always plays and the music
// switch only mutes it. The controller also answers the feedback hooks the play field
// raises (taps, connections, a failed release) with their sound and haptic impact.
#pragma once

#include <vector>

#include "platform/Callbacks.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class SoundController : public Platform::Component {
  VELMORA_COMPONENT(SoundController)

 public:
  using Source = Platform::ObjectRef<Platform::AudioSource>;

  static Platform::ObjectRef<Platform::AudioListener> _audioListener;
  static Source BgPlay;
  static Source TapSound;            // button and node taps
  static Source lineConnect;         // a connection made, a node upgraded, a part tapped
  static Source nodeConnect;         // a node joins a dragged line
  static Source nodeConnectionFail;  // a release that fails for lack of nuron

  // Plays the source from its start when the sound switch is on and the source exists.
  static void PlaySound(const Source& audioSourceSound);
  static void StopSound(const Source& audioSourceSound);
  static bool isplaying(const Source& As);
  static void BGSound(bool isMute);
  static void BacResumeSound();
  static void EnableAudioListner();
  static void DisableAudioListner();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  struct Subscription {
    Platform::Callbacks<>* callbacks;
    Platform::Callbacks<>::Token token;
  };
  void Subscribe(Platform::Callbacks<>& callbacks, const Source& sound, bool haptic);

  std::vector<Subscription> hooks_;
};

}  // namespace Velmora
