/*
 * Tries a list of folders in a fixed order and takes the first that holds the first scene, so an
 * earlier candidate wins. An empty executable folder leaves the environment variable as the one
 * source of a candidate.
 */
#include "app/AssetsLocation.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace Velmora::App {

std::filesystem::path FindAssetsFolder(const std::filesystem::path& executableDir,
                                       std::string* looked) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("VELMORA_ASSETS"); env && *env) candidates.emplace_back(env);
  if (!executableDir.empty()) {
    // "/usr/bin/" and "/usr/bin" alike.
    const fs::path dir = executableDir.has_filename() ? executableDir : executableDir.parent_path();
    candidates.push_back(dir / "assets");
    // From "/usr/bin" this gives "/usr/share/velmora/assets".
    candidates.push_back(dir.parent_path() / "share" / "velmora" / "assets");
  }
  std::string tried;
  for (const fs::path& candidate : candidates) {
    // With an error code, a folder that cannot be read counts as a miss instead of throwing.
    std::error_code ec;
    // A folder with the first scene in it; a stray "assets" folder is not enough.
    if (fs::is_regular_file(candidate / "scenes" / "Loader.json", ec)) return candidate;
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  if (looked) *looked = tried.empty() ? "nowhere (the executable's folder is unknown)" : tried;
  return {};
}

std::filesystem::path ThisExecutableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace Velmora::App
