#include "platform/audio/AudioBackend.h"

#include <system_error>

namespace Velmora::Platform {

ClipId NullAudioBackend::LoadClip(const std::filesystem::path& file, std::string* error) {
  // The same answer a device would give for a missing file, so scene data is checked alike.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (error) *error = "no such file";
    return kNoClip;
  }
  return nextClip_++;
}

VoiceId NullAudioBackend::Play(ClipId clip, bool loop, float) {
  if (clip == kNoClip) return 0;
  const VoiceId voice = ++nextVoice_;
  if (loop) looping_.insert(voice);
  return voice;
}

}  // namespace Velmora::Platform
