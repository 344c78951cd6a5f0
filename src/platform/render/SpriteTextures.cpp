/*
 * Chooses how wide each sprite's SVG is rasterised, from the widths it is drawn at. Refresh rolls
 * the per-frame maxima over on a sprite's first use in a frame, may shrink the texture then, and
 * grows it on any call that needs more.
 */
#include "platform/render/SpriteTextures.h"

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"

namespace Velmora::Platform::SpriteTextures {

namespace {
constexpr float kGrowAt = 1.25f;
constexpr float kShrinkAt = 3.0f;

void Rasterise(SpriteAsset& asset, GraphicsDevice& device, int width) {
  if (asset.failedWidth == width) return;
  TextureInfo made = device.LoadSvg(Assets::Path(asset.path).string(), width);
  if (!made) {
    asset.failedWidth = width;  // logged once; keep what we had
    return;
  }
  if (asset.texture) device.DestroyTexture(asset.texture.id);
  asset.texture = made;
}
}  // namespace

int BucketWidth(float pixelWidth) {
  if (!(pixelWidth > kMinWidth)) return kMinWidth;
  // Widths step by a factor of √2: 100 gives ceil(13.29) = 14 half-steps, so 128. The small
  // subtraction keeps rounding error from pushing an exact step up one.
  const float steps = std::ceil(2.0f * std::log2(pixelWidth) - 1e-4f);
  const int width = static_cast<int>(std::lround(std::exp2(steps / 2.0f)));
  return std::clamp(width, kMinWidth, kMaxWidth);
}

TextureInfo Refresh(SpriteAsset& asset, GraphicsDevice& device, float pixelWidth,
                    uint64_t frame) {
  if (asset.lastUsedFrame != frame) {
    // A sprite not drawn in the previous frame gets 0 here, which rules out shrinking.
    asset.widestLastFrame = asset.lastUsedFrame + 1 == frame ? asset.widestThisFrame : 0;
    asset.widestThisFrame = 0;
    asset.lastUsedFrame = frame;
    if (asset.texture && asset.widestLastFrame > 0 &&
        asset.widestLastFrame * kShrinkAt < static_cast<float>(asset.texture.width) &&
        asset.texture.width > kMinWidth) {
      Rasterise(asset, device, BucketWidth(std::max(asset.widestLastFrame, pixelWidth)));
    }
  }
  asset.widestThisFrame = std::max(asset.widestThisFrame, pixelWidth);
  // A 128-wide texture grows only above 160 and shrinks only below about 43, so small zoom changes
  // do not cause re-rasterising.
  if (!asset.texture || (pixelWidth > static_cast<float>(asset.texture.width) * kGrowAt &&
                         asset.texture.width < kMaxWidth)) {
    Rasterise(asset, device, BucketWidth(pixelWidth));
  }
  return asset.texture;
}

void ReleaseAll(GraphicsDevice& device) {
  SpriteAsset::ForEach([&](SpriteAsset& asset) {
    if (asset.texture) device.DestroyTexture(asset.texture.id);
    asset.texture = {};
    // Cleared so that the next device tries the width again.
    asset.failedWidth = 0;
    asset.widestThisFrame = asset.widestLastFrame = 0;
    asset.lastUsedFrame = 0;
  });
}

}  // namespace Velmora::Platform::SpriteTextures
