// AudioBackend: what the engine asks of a sound device. The SDL2_mixer device lives in
// platform/sdl; the null backend plays nothing and is what the game has without a device
// (headless runs, machines without sound), so nothing above it ever checks for one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

namespace Velmora::Platform {

using ClipId = int;          // a loaded clip; kNoClip when it could not be loaded
using VoiceId = uint64_t;    // one playing of a clip; 0 is never handed out
inline constexpr ClipId kNoClip = -1;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Loads a WAV (or OGG) file. kNoClip with `error` set when it cannot be used.
  virtual ClipId LoadClip(const std::filesystem::path& file, std::string* error) = 0;
  // Starts `clip` from its beginning at `volume` (0..1); 0 when nothing could start.
  virtual VoiceId Play(ClipId clip, bool loop, float volume) = 0;
  // Both ignore voices that have ended.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // False once a voice has ended or was stopped; a looping voice plays until stopped.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Scales every voice (0..1): the listener's switch.
  virtual void SetMasterVolume(float volume) = 0;
};

// Keeps the state a caller can observe (which voices still play) and nothing else. A
// one-shot voice ends at once, since there is nothing to hear; a looping one plays until
// stopped, so "the music always plays" holds without a device too.
class NullAudioBackend final : public AudioBackend {
 public:
  ClipId LoadClip(const std::filesystem::path& file, std::string* error) override;
  VoiceId Play(ClipId clip, bool loop, float volume) override;
  void Stop(VoiceId voice) override { looping_.erase(voice); }
  void SetVolume(VoiceId, float) override {}
  bool IsPlaying(VoiceId voice) const override { return looping_.count(voice) != 0; }
  void SetMasterVolume(float) override {}

 private:
  ClipId nextClip_ = 0;
  VoiceId nextVoice_ = 0;
  std::unordered_set<VoiceId> looping_;
};

// Opens the sound device through SDL2_mixer (platform/sdl). nullptr with `error` set when
// there is none (no driver, no device, SDL_AUDIODRIVER naming one that fails).
std::unique_ptr<AudioBackend> OpenAudioDevice(std::string* error);

}  // namespace Velmora::Platform
