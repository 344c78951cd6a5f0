// Where the game and the designer commands find the assets folder: $VELMORA_ASSETS, else
// beside the executable (a build tree links it there), else the installed place
// <prefix>/share/velmora/assets next to <prefix>/bin. Nothing is compiled in, so an
// installed game runs from any working folder.
#pragma once

#include <filesystem>
#include <string>

namespace Velmora::App {

// The folder, or empty with `looked` naming the places tried.
std::filesystem::path FindAssetsFolder(const std::filesystem::path& executableDir,
                                       std::string* looked = nullptr);

// This process's executable's folder, from /proc/self/exe; empty where that is missing.
std::filesystem::path ThisExecutableDir();

}  // namespace Velmora::App
