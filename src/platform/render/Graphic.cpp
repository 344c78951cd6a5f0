#include "platform/render/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/WorldGraphics.h"
#include "platform/scene/Transform.h"

namespace Velmora::Platform {

// A graphic freed without OnDisable (made by a hook while its object was being destroyed)
// must not stay listed.
Graphic::~Graphic() {
  // Also runs after OnDisable has taken the graphic out, so Remove has to accept one that is not
  // listed.
  WorldGraphics::Remove(*this);
}

void Graphic::OnEnable() {
  WorldGraphics::Add(*this);
}

void Graphic::OnDisable() {
  WorldGraphics::Remove(*this);
}

void Graphic::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  // The value goes through a local so that a change made by a reading visitor is applied by
  // SetEnabled.
  if (f.reading()) SetEnabled(on);
  f("color", color);
}

Affine2 DrawContext::ToDevice(const Transform& transform) const {
  return view * Affine2::Of(transform.worldMatrix());
}

bool DrawContext::DrawSpriteRect(const Affine2& toDevice, const Rect& local, const Sprite* sprite,
                                 const Color& color, const Rect& uv) {
  return DrawSpriteRect(toDevice, local, sprite ? sprite->asset() : nullptr, VertexColor(color),
                        uv);
}

bool DrawContext::DrawSpriteRect(const Affine2& toDevice, const Rect& local, SpriteAsset* asset,
                                 Rgba8 rgba, const Rect& uv) {
  // Scaled to nothing (pooled and idle, or popping in from zero): no pixel to cover.
  if (toDevice.a * toDevice.d - toDevice.b * toDevice.c == 0) return false;
  if (rgba.a == 0 || local.w == 0 || local.h == 0) return false;
  // Corners around the edge, starting top-left (texture v grows downwards).
  const Vec2 corners[4] = {toDevice.Apply({local.x, local.y + local.h}),
                           toDevice.Apply({local.x + local.w, local.y + local.h}),
                           toDevice.Apply({local.x + local.w, local.y}),
                           toDevice.Apply({local.x, local.y})};
  const Extent extent = ExtentOf(corners);
  if (extent.max.x < 0 || extent.max.y < 0 || extent.min.x > static_cast<float>(outputWidth) ||
      extent.min.y > static_cast<float>(outputHeight)) {
    return false;
  }

  TextureId texture = 0;
  if (asset) {
    const SizeOnScreen size{asset, toDevice.a, toDevice.b, toDevice.c, toDevice.d, local.w,
                            local.h, uv.w, uv.h};
    if (size == lastSize_ && frame == lastSizeFrame_ && asset->texture.id == lastTexture_ &&
        lastTexture_ != 0) {
      texture = lastTexture_;  // the same answer: the texture has not changed since
    } else {
      // Enough texture width for the whole sprite (not just the part shown) in both axes,
      // since the texture keeps the file's aspect and the rectangle may stretch it.
      const float uvW = std::max(std::abs(uv.w), 1e-3f), uvH = std::max(std::abs(uv.h), 1e-3f);
      float pixelWidth = Vec2::Distance(corners[0], corners[1]) / uvW;
      if (!asset->measured) asset->Measure();
      const Vec2 declared = asset->pixelSize;
      if (declared.x > 0 && declared.y > 0) {
        const float height = Vec2::Distance(corners[1], corners[2]) / uvH;
        pixelWidth = std::max(pixelWidth, height * declared.x / declared.y);
      }
      const TextureInfo info = SpriteTextures::Get(*asset, device, pixelWidth, frame);
      if (!info) return false;
      texture = info.id;
      lastSize_ = size;
      lastSizeFrame_ = frame;
      lastTexture_ = texture;
    }
  }
  const Vertex quad[4] = {
      {corners[0].x, corners[0].y, rgba, uv.x, uv.y},
      {corners[1].x, corners[1].y, rgba, uv.x + uv.w, uv.y},
      {corners[2].x, corners[2].y, rgba, uv.x + uv.w, uv.y + uv.h},
      {corners[3].x, corners[3].y, rgba, uv.x, uv.y + uv.h},
  };
  list.AddQuad(texture, quad, {extent.min.x, extent.min.y, extent.max.x, extent.max.y});
  return true;
}

bool DrawContext::DrawSpriteFan(const Affine2& toDevice, const Rect& local, const Sprite* sprite,
                                const Color& color, const Vec2* points, int count) {
  // Fewer than three points make no triangle, and the sizes are divisors for the texture
  // coordinates below.
  if (count < 3 || local.w == 0 || local.h == 0) return false;
  if (toDevice.a * toDevice.d - toDevice.b * toDevice.c == 0) return false;
  const Rgba8 rgba = VertexColor(color);
  if (rgba.a == 0) return false;
  TextureId texture = 0;
  if (SpriteAsset* asset = sprite ? sprite->asset() : nullptr) {
    // Sized for the whole rectangle, as DrawSpriteRect sizes a full sprite.
    const float width = Vec2::Distance(toDevice.Apply({local.x, local.y}),
                                       toDevice.Apply({local.x + local.w, local.y}));
    const float height = Vec2::Distance(toDevice.Apply({local.x, local.y}),
                                        toDevice.Apply({local.x, local.y + local.h}));
    if (!asset->measured) asset->Measure();
    const Vec2 declared = asset->pixelSize;
    float pixelWidth = width;
    if (declared.x > 0 && declared.y > 0) {
      pixelWidth = std::max(pixelWidth, height * declared.x / declared.y);
    }
    const TextureInfo info = SpriteTextures::Get(*asset, device, pixelWidth, frame);
    if (!info) return false;
    texture = info.id;
  }
  // Kept between calls for their capacity. Reuse works because DrawList::Add copies both arrays.
  thread_local std::vector<Vertex> vertices;
  thread_local std::vector<int> indices;
  vertices.clear();
  indices.clear();
  // With `local` starting at x -50 and 100 wide, a point at x 0 gets u 0.5; one on the top edge
  // gets v 0.
  for (int i = 0; i < count; ++i) {
    const Vec2 p = toDevice.Apply(points[i]);
    // Texture v grows downwards, local y upwards.
    vertices.push_back(
        {p.x, p.y, rgba, (points[i].x - local.x) / local.w, 1 - (points[i].y - local.y) / local.h});
  }
  // Every triangle starts at the hub: five points give (0,1,2), (0,2,3) and (0,3,4).
  for (int i = 1; i + 1 < count; ++i) {
    for (int k : {0, i, i + 1}) indices.push_back(k);
  }
  list.Add(texture, vertices.data(), count, indices.data(), static_cast<int>(indices.size()));
  return true;
}

}  // namespace Velmora::Platform
