#include "platform/render/SpriteRenderer.h"

namespace Velmora::Platform {

void SpriteRenderer::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", sprite);
  f("sortingOrder", sortingOrder);
  f("flipX", flipX);
  f("flipY", flipY);
  f("size", size);
  f("maskInteraction", maskInteraction);
}

Vec2 SpriteRenderer::drawnSize() const {
  if (size.x > 0 && size.y > 0) return size;
  Vec2 own = sprite.size();
  return {size.x > 0 ? size.x : own.x, size.y > 0 ? size.y : own.y};
}

Rect SpriteRenderer::localBounds() const {
  Vec2 s = drawnSize();
  Vec2 pivot = sprite.pivot();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void SpriteRenderer::Draw(DrawContext& context) {
  if (sprite.empty()) return;
  // Flipping mirrors the picture about the pivot, like a negative scale would.
  Rect bounds = localBounds();
  Rect uv{0, 0, 1, 1};
  if (flipX) {
    bounds.x = -(bounds.x + bounds.w);
    uv = {1, uv.y, -1, uv.h};
  }
  if (flipY) {
    bounds.y = -(bounds.y + bounds.h);
    uv = {uv.x, 1, uv.w, -1};
  }
  context.DrawSpriteRect(context.ToDevice(transform()), bounds, &sprite, color, uv);
}

}  // namespace Velmora::Platform
