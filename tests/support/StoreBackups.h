// The copies the store makes of its file before it wipes or overwrites anything
// (velmora.db.bak-<time>), found in a data folder, oldest first.
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace Velmora::Testing {

inline std::vector<std::filesystem::path> Backups(const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
    if (entry.path().filename().string().starts_with("velmora.db.bak-")) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace Velmora::Testing
