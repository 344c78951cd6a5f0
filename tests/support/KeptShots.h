// Where window tests leave their pictures for a person to look at: the folder named by
// VELMORA_SHOTS, or none (the pictures then stay in the test's scratch folder and go with
// it).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Velmora::Testing {

inline std::optional<std::filesystem::path> KeptShotsFolder() {
  const char* folder = std::getenv("VELMORA_SHOTS");
  if (!folder || !*folder) return std::nullopt;
  return std::filesystem::path(folder);
}

}  // namespace Velmora::Testing
