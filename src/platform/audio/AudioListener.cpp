/*
 * Adds one to the shared listener count when enabled and takes one away when disabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"

namespace Velmora::Platform {

void AudioListener::OnEnable() { Audio::AddListener(); }

void AudioListener::OnDisable() { Audio::RemoveListener(); }

}  // namespace Velmora::Platform
