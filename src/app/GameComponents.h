// Registers every game component type with the component registry, so scene files
// can create them by name.
#pragma once

namespace Velmora::App {

void RegisterGameComponents();

}  // namespace Velmora::App
