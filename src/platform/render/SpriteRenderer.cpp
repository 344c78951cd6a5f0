/*
 * Turns a sprite, its size override and its flips into a rectangle and a texture part. Draw goes
 * through Place, which rejects a collapsed transform before PlaceAt does the flip arithmetic.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/scene/Transform.h"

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
  // With both axes overridden, the sprite's file need not be measured.
  if (size.x > 0 && size.y > 0) return size;
  Vec2 own = sprite.size();
  return {size.x > 0 ? size.x : own.x, size.y > 0 ? size.y : own.y};
}

Rect SpriteRenderer::localBounds() const {
  Vec2 s = drawnSize();
  Vec2 pivot = sprite.pivot();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

bool SpriteRenderer::Place(Affine2& toWorld, Rect& local, Rect& uv) const {
  toWorld = Affine2::Of(transform().worldMatrix());
  // A zero determinant means the transform flattens the rectangle to a line or a point.
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
  return PlaceAt(local, uv);
}

bool SpriteRenderer::PlaceAt(Rect& local, Rect& uv) const {
  if (!sprite.asset()) return false;  // no picture
  // Flipping mirrors the picture about the pivot, like a negative scale would.
  local = localBounds();
  uv = {0, 0, 1, 1};
  if (flipX) {
    // With width 4 and pivot 0.25, the span -1..3 becomes -3..1; uv then runs from 1 back to 0.
    local.x = -(local.x + local.w);
    uv = {1, uv.y, -1, uv.h};
  }
  if (flipY) {
    local.y = -(local.y + local.h);
    uv = {uv.x, 1, uv.w, -1};
  }
  return local.w != 0 && local.h != 0;
}

void SpriteRenderer::Draw(DrawContext& context) {
  Affine2 toWorld;
  Rect local, uv;
  if (!Place(toWorld, local, uv)) return;
  context.DrawSpriteRect(context.view * toWorld, local, sprite.asset(), context.VertexColor(color),
                         uv);
}

}  // namespace Velmora::Platform
