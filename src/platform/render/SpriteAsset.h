// The record one SVG file shares among every Sprite naming it: its declared size and the
// texture it is currently rasterised to. Records live until the program ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/render/GraphicsDevice.h"

namespace Velmora::Platform {

struct SpriteAsset {
  std::string path;  // relative to the assets folder
  Vec2 pixelSize;    // declared size; zero when unreadable
  bool measured = false;

  TextureInfo texture;        // current rasterisation, if any
  int failedWidth = 0;        // a width that failed to rasterise: not retried
  float widestThisFrame = 0;  // widest on-screen width asked for in the current frame
  float widestInWindow = 0;   // the widest of the earlier frames since windowStart
  uint64_t windowStart = 0;   // the first frame of the window that decides a shrink
  uint64_t lastUsedFrame = 0;

  // The record for `path`, created (not yet measured) on first use.
  static SpriteAsset& For(const std::string& path);
  // Reads the declared size if not done yet.
  void Measure();
  static void ForEach(const std::function<void(SpriteAsset&)>& f);
};

}  // namespace Velmora::Platform
