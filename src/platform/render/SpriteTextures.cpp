/*
 * Keeps one texture per SVG record, sized to the widest recent draw. Refresh folds finished frames
 * into a window, may shrink the texture when that window closes, then grows it if the current draw
 * needs more. Both paths pick a width with BucketWidth, and the sizes and frame numbers they
 * compare persist in the shared SpriteAsset.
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
  // The negated test also sends NaN here, before log2 sees it.
  if (!(pixelWidth > kMinWidth)) return kMinWidth;
  // Counts half powers of two: 100 gives 13.29, rounded up to 14, so 2^7 = 128. The small
  // subtraction keeps float error from pushing an exact step up to the next.
  const float steps = std::ceil(2.0f * std::log2(pixelWidth) - 1e-4f);
  const int width = static_cast<int>(std::lround(std::exp2(steps / 2.0f)));
  return std::clamp(width, kMinWidth, kMaxWidth);
}

TextureInfo Refresh(SpriteAsset& asset, GraphicsDevice& device, float pixelWidth,
                    uint64_t frame) {
  if (asset.lastUsedFrame != frame) {
    // Must precede the reset, or the previous frame's widest draw is lost.
    asset.widestInWindow = std::max(asset.widestInWindow, asset.widestThisFrame);
    asset.widestThisFrame = 0;
    asset.lastUsedFrame = frame;
    if (frame - asset.windowStart >= kShrinkWindow) {
      // Frames that drew nothing say nothing: a window without a draw keeps the texture.
      if (asset.texture && asset.widestInWindow > 0 &&
          asset.widestInWindow * kShrinkAt < static_cast<float>(asset.texture.width) &&
          asset.texture.width > kMinWidth) {
        // The window excludes the current frame, so its width is included here.
        Rasterise(asset, device, BucketWidth(std::max(asset.widestInWindow, pixelWidth)));
      }
      asset.windowStart = frame;
      asset.widestInWindow = 0;
    }
  }
  asset.widestThisFrame = std::max(asset.widestThisFrame, pixelWidth);
  // A 128 pixel texture is remade only above 160.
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
    asset.failedWidth = 0;
    asset.widestThisFrame = asset.widestInWindow = 0;
    asset.windowStart = asset.lastUsedFrame = 0;
  });
}

}  // namespace Velmora::Platform::SpriteTextures
