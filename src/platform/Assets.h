// The assets folder: where scene files, templates, tables and art are read from.
//
// Everything the game loads is named relative to one root ("scenes/GamePlay.json"),
// so tests and tools can point the game at another folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Platform::Assets {

// Sets the root folder. Defaults to "assets" in the working directory.
void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();

// Root joined with a relative asset name.
std::filesystem::path Path(std::string_view relative);

// Whole contents of an asset, or nullopt when it cannot be read (a folder included).
std::optional<std::string> ReadText(std::string_view relative);

// Why `file` cannot be read as an asset ("no such file", "it is a folder, not a file"),
// or "" when it is a file. For messages: a folder opens as an empty stream on Linux and
// would otherwise be reported as a file with bad content.
std::string ReadProblem(const std::filesystem::path& file);

}  // namespace Velmora::Platform::Assets
