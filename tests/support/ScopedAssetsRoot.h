// Points the game's asset loading at another folder for as long as it lives, then puts the
// previous root back.
#pragma once

#include <filesystem>

#include "platform/Assets.h"

namespace Velmora::Testing {

class ScopedAssetsRoot {
 public:
  explicit ScopedAssetsRoot(const std::filesystem::path& root)
      : previous_(Platform::Assets::Root()) {
    Platform::Assets::SetRoot(root);
  }
  ~ScopedAssetsRoot() { Platform::Assets::SetRoot(previous_); }
  ScopedAssetsRoot(const ScopedAssetsRoot&) = delete;
  ScopedAssetsRoot& operator=(const ScopedAssetsRoot&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace Velmora::Testing
