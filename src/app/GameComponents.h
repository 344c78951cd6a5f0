// Registers every game component type with the component registry, so scene files
// can create them by name.
#pragma once

namespace Velmora::App {

void RegisterGameComponents();

// Empties the static lists and hooks game classes keep between scenes, so a new game
// starts with none of the previous one's subscribers.
void ResetGameStatics();

}  // namespace Velmora::App
