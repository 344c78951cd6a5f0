/*
 * Sends sound calls to the installed backend, or to a built-in null one when there is none. The
 * clip cache and the listener count live in one shared state, and the master volume is set again
 * whenever the count or the backend changes.
 */
#include "platform/audio/Audio.h"

#include <string>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace Velmora::Platform::Audio {

namespace {

struct State {
  NullAudioBackend nullBackend;
  AudioBackend* installed = nullptr;
  std::unordered_map<std::string, ClipId> clips;
  int listeners = 0;
};

State& S() {
  static State state;
  return state;
}

void ApplyListeners() { Backend().SetMasterVolume(S().listeners > 0 ? 1.0f : 0.0f); }

}  // namespace

void Install(AudioBackend* backend) {
  S().installed = backend;
  // Clip ids mean something only to the backend that gave them out, so they cannot outlive it.
  S().clips.clear();
  ApplyListeners();
}

AudioBackend& Backend() { return S().installed ? *S().installed : S().nullBackend; }

bool HasDevice() { return S().installed != nullptr; }

ClipId Clip(std::string_view assetPath) {
  if (assetPath.empty()) return kNoClip;
  auto& clips = S().clips;
  std::string key(assetPath);
  if (auto it = clips.find(key); it != clips.end()) return it->second;
  std::string error;
  const ClipId clip = Backend().LoadClip(Assets::Path(assetPath), &error);
  if (clip == kNoClip) Log::Write("Sound " + key + " cannot be played: " + error);
  // Failures are stored too, so a bad path is neither loaded nor logged again until the next
  // Install.
  clips.emplace(std::move(key), clip);
  return clip;
}

void AddListener() {
  ++S().listeners;
  ApplyListeners();
}

void RemoveListener() {
  if (S().listeners > 0) --S().listeners;
  ApplyListeners();
}

int listenerCount() { return S().listeners; }

void Reset() {
  // Cleared first, because Install applies the count.
  S().listeners = 0;
  Install(nullptr);
  S().nullBackend = NullAudioBackend();
}

}  // namespace Velmora::Platform::Audio
