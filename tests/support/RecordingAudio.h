// Sound and haptic backends that keep what the game asked of them, for tests: every clip
// started (by file name), each voice's loop, volume and whether it still plays, the master
// volume, and every haptic impact. Voices play until stopped, one-shots included, so a test
// sees what was started.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Haptics.h"
#include "platform/audio/AudioBackend.h"

namespace Velmora::Testing {

class RecordingAudio final : public Platform::AudioBackend {
 public:
  struct Voice {
    std::string clip;  // file name, e.g. "tap.wav"
    bool loop = false;
    float volume = 0;
    bool playing = false;
  };

  Platform::ClipId LoadClip(const std::filesystem::path& file, std::string* error) override {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      if (error) *error = "no such file";
      return Platform::kNoClip;
    }
    clips.push_back(file.filename().string());
    return static_cast<Platform::ClipId>(clips.size() - 1);
  }
  Platform::VoiceId Play(Platform::ClipId clip, bool loop, float volume) override {
    if (clip < 0) return 0;
    voices.push_back({clips.at(clip), loop, volume, true});
    started.push_back(clips.at(clip));
    return voices.size();
  }
  void Stop(Platform::VoiceId voice) override {
    if (Voice* v = Find(voice)) v->playing = false;
  }
  void SetVolume(Platform::VoiceId voice, float volume) override {
    if (Voice* v = Find(voice); v && v->playing) v->volume = volume;
  }
  bool IsPlaying(Platform::VoiceId voice) const override {
    return voice > 0 && voice <= voices.size() && voices[voice - 1].playing;
  }
  void SetMasterVolume(float volume) override { master = volume; }

  // Clips started since the last call.
  std::vector<std::string> TakeStarted() { return std::exchange(started, {}); }
  // The voices of `clip` that still play.
  std::vector<const Voice*> Playing(const std::string& clip) const {
    std::vector<const Voice*> out;
    for (const Voice& v : voices) {
      if (v.playing && v.clip == clip) out.push_back(&v);
    }
    return out;
  }

  std::vector<std::string> clips;
  std::vector<Voice> voices;
  std::vector<std::string> started;
  float master = -1;  // never set

 private:
  Voice* Find(Platform::VoiceId voice) {
    return voice > 0 && voice <= voices.size() ? &voices[voice - 1] : nullptr;
  }
};

class RecordingHaptics final : public Platform::HapticsBackend {
 public:
  void Impact(Platform::HapticImpact impact) override { impacts.push_back(impact); }
  std::vector<Platform::HapticImpact> TakeImpacts() { return std::exchange(impacts, {}); }

  std::vector<Platform::HapticImpact> impacts;
};

}  // namespace Velmora::Testing
