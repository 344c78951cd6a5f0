// Which texture a sprite is drawn with. An SVG is rasterised at the width it covers on
// screen, rounded up to a step of √2, and kept while the on-screen size stays near it:
// it is remade larger once drawn 25% wider than the texture, and smaller once every frame
// of a whole window of kShrinkWindow frames drew it under a third of the texture's width
// (zooming out), so zooming does not rasterise every frame, pictures that grow and shrink
// all the time (bursts) keep one texture, and nothing is drawn much blurrier or much
// larger than it shows for long.
#pragma once

#include <cstdint>

#include "platform/render/GraphicsDevice.h"
#include "platform/render/SpriteAsset.h"

namespace Velmora::Platform::SpriteTextures {

constexpr int kMinWidth = 8;
constexpr int kMaxWidth = 4096;
constexpr uint64_t kShrinkWindow = 120;  // frames: two seconds at 60 frames a second

// The rasterisation width for a sprite drawn `pixelWidth` pixels wide.
int BucketWidth(float pixelWidth);

// Get when the answer may change: a new frame, a new widest size, or a texture to make.
TextureInfo Refresh(SpriteAsset& asset, GraphicsDevice& device, float pixelWidth, uint64_t frame);

// The texture to draw `asset` with, `pixelWidth` device pixels wide, in frame `frame`
// (a counter that increases by one each frame). Empty when the file cannot be rasterised.
// Thousands of sprites of one picture ask in a frame, nearly all no wider than the widest
// so far, which was already answered.
inline TextureInfo Get(SpriteAsset& asset, GraphicsDevice& device, float pixelWidth,
                       uint64_t frame) {
  if (asset.lastUsedFrame == frame && asset.texture && pixelWidth <= asset.widestThisFrame &&
      asset.failedWidth == 0) {
    return asset.texture;
  }
  return Refresh(asset, device, pixelWidth, frame);
}

// Destroys every sprite texture (the device is going away).
void ReleaseAll(GraphicsDevice& device);

}  // namespace Velmora::Platform::SpriteTextures
