// Where the game keeps the player's files on this device.
#pragma once

#include <filesystem>

namespace Velmora::Platform {

// The per-user data folder for the game (created when missing), for example
// ~/.local/share/Velmora/Velmora/ on Linux. Empty when the system has none.
std::filesystem::path DefaultDataDir();

// The folder holding the running executable; empty when unknown.
std::filesystem::path ExecutableDir();

}  // namespace Velmora::Platform
