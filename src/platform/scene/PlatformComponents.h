// Registers the engine's own components with the ComponentRegistry. Call once at
// start-up, before loading scene files; calling it again is harmless.
#pragma once

namespace Velmora::Platform {

void RegisterPlatformComponents();

}  // namespace Velmora::Platform
