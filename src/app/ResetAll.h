// Back to a fresh process for a new game: the engine's services and the game's own statics.
// Every game session starts with it, and so does every test fixture that runs game code.
#pragma once

namespace Velmora::App {

// Platform::ResetServices(), then ResetGameStatics(). Outside any frame and hook.
void ResetAll();

}  // namespace Velmora::App
