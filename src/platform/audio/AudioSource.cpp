/*
 * Plays a clip through the current audio backend, holding at most one voice. voice_ is 0 when
 * there is none, and volume changes reach the backend only while it is set.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"

namespace Velmora::Platform {

void AudioSource::Fields(FieldVisitor& f) {
  f("clip", clip);
  f("volume", volume);
  f("loop", loop);
  f("mute", mute);
  f("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  // Without this the earlier voice would play on with its id lost, and nothing here could stop it.
  Stop();
  voice_ = Audio::Backend().Play(Audio::Clip(clip), loop, EffectiveVolume());
}

void AudioSource::Stop() {
  if (voice_ != 0) Audio::Backend().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && Audio::Backend().IsPlaying(voice_); }

void AudioSource::SetMute(bool muted) {
  mute = muted;
  if (voice_ != 0) Audio::Backend().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetVolume(float value) {
  // While muted the new value is only stored; the voice stays at 0 and takes it on unmute.
  volume = std::clamp(value, 0.0f, 1.0f);
  if (voice_ != 0) Audio::Backend().SetVolume(voice_, EffectiveVolume());
}

}  // namespace Velmora::Platform
