// The sound device through SDL2_mixer: every voice is a chunk on a mixer channel, music
// included, so a muted loop keeps its place at volume 0 like any other source.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Velmora::Platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kVoices = 16;  // effects are short; a few overlap at most

class SdlAudio final : public AudioBackend {
 public:
  SdlAudio() { Mix_AllocateChannels(kVoices); }

  ~SdlAudio() override {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  ClipId LoadClip(const std::filesystem::path& file, std::string* error) override {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
      if (error) *error = Mix_GetError();
      return kNoClip;
    }
    chunks_.push_back(chunk);
    return static_cast<ClipId>(chunks_.size() - 1);
  }

  VoiceId Play(ClipId clip, bool loop, float volume) override {
    if (clip < 0 || static_cast<size_t>(clip) >= chunks_.size()) return 0;
    // Volume first: the channel may start mixing before Mix_PlayChannel returns.
    const int channel = FreeChannel();
    if (channel < 0) return 0;
    volumes_[channel] = volume;
    ApplyVolume(channel);
    if (Mix_PlayChannel(channel, chunks_[clip], loop ? -1 : 0) < 0) return 0;
    serials_[channel] = ++lastSerial_;
    return Encode(channel, serials_[channel]);
  }

  void Stop(VoiceId voice) override {
    if (const int channel = Live(voice); channel >= 0) Mix_HaltChannel(channel);
  }

  void SetVolume(VoiceId voice, float volume) override {
    if (const int channel = Live(voice); channel >= 0) {
      volumes_[channel] = volume;
      ApplyVolume(channel);
    }
  }

  bool IsPlaying(VoiceId voice) const override { return Live(voice) >= 0; }

  void SetMasterVolume(float volume) override {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (int channel = 0; channel < kVoices; ++channel) ApplyVolume(channel);
  }

 private:
  static VoiceId Encode(int channel, uint64_t serial) {
    return (serial << 8) | static_cast<VoiceId>(channel);
  }

  // The channel a voice plays on while it still does; -1 once it ended or the channel went
  // to a later voice.
  int Live(VoiceId voice) const {
    const int channel = static_cast<int>(voice & 0xff);
    if (voice == 0 || channel >= kVoices || serials_[channel] != (voice >> 8)) return -1;
    return Mix_Playing(channel) ? channel : -1;
  }

  int FreeChannel() const {
    for (int channel = 0; channel < kVoices; ++channel) {
      if (!Mix_Playing(channel)) return channel;
    }
    return -1;
  }

  void ApplyVolume(int channel) {
    const float v = std::clamp(volumes_[channel], 0.0f, 1.0f) * master_;
    Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
  }

  std::vector<Mix_Chunk*> chunks_;
  std::array<uint64_t, kVoices> serials_{};
  std::array<float, kVoices> volumes_{};
  uint64_t lastSerial_ = 0;
  float master_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAudioDevice(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kDeviceChannels, kChunkFrames) != 0) {
    if (error) *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudio>();
}

}  // namespace Velmora::Platform
