/*
 * Forwards impacts to one installed backend through a non-owning pointer, so the backend must
 * outlive its installation.
 */
#include "platform/Haptics.h"

namespace Velmora::Platform::Haptics {

namespace {
HapticsBackend* gBackend = nullptr;
}

void Install(HapticsBackend* backend) { gBackend = backend; }

bool HasDevice() { return gBackend != nullptr; }

void Impact(HapticImpact impact) {
  if (gBackend) gBackend->Impact(impact);
}

}  // namespace Velmora::Platform::Haptics
