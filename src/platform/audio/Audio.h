// Audio: the process-wide sound service that audio sources and listeners play through.
//
// The session installs a device backend when it has one; until then, and after a reset,
// the null backend answers, so sound is never a reason for anything to fail. Clips are
// named by asset path and loaded once per backend; a clip that cannot be loaded is logged
// once and plays as silence.
#pragma once

#include <string_view>

#include "platform/audio/AudioBackend.h"

namespace Velmora::Platform::Audio {

// `backend` is not owned; nullptr goes back to the null backend. Forgets loaded clips.
void Install(AudioBackend* backend);
AudioBackend& Backend();
// True while a backend other than the null one is installed.
bool HasDevice();

// The clip at `assetPath` (e.g. "audio/tap.wav"), loaded on first use.
ClipId Clip(std::string_view assetPath);

// Listeners switch what is heard: full volume while at least one is on, silence while
// none is. Counted, so two listeners in one scene do not silence each other.
void AddListener();
void RemoveListener();
int listenerCount();

// Back to launch: the null backend, no clips, no listeners.
void Reset();

}  // namespace Velmora::Platform::Audio
