// AudioSource: a clip an object plays, one playing at a time. Muting keeps a playing clip
// going at volume 0, so unmuting carries on where it is instead of starting again.
// Disabling or destroying the object stops it.
#pragma once

#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class AudioSource : public Component {
  VELMORA_COMPONENT(AudioSource)

 public:
  std::string clip;  // asset path, e.g. "audio/tap.wav"
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // starts when the object becomes active

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // From the clip's start, also when it is already playing.
  void Play();
  void Stop();
  bool isPlaying() const;
  void SetMute(bool muted);
  void SetVolume(float value);

 private:
  float EffectiveVolume() const { return mute ? 0.0f : volume; }

  VoiceId voice_ = 0;
};

}  // namespace Velmora::Platform
