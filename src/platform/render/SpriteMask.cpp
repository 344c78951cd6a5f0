/*
 * Loads and saves a mask's settings, and draws its sprite as a white rectangle at the object's
 * transform.
 */
#include "platform/render/SpriteMask.h"

namespace Velmora::Platform {

void SpriteMask::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  // `on` is a local copy, so a value that was read must be handed back through SetEnabled.
  if (f.reading()) SetEnabled(on);
  f("sprite", sprite);
  f("size", size);
  f("alphaCutoff", alphaCutoff);
}

Rect SpriteMask::localBounds() const {
  const Vec2 own = sprite.size();
  const Vec2 s{size.x > 0 ? size.x : own.x, size.y > 0 ? size.y : own.y};
  const Vec2 pivot = sprite.pivot();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void SpriteMask::DrawShape(DrawContext& context) const {
  if (sprite.empty()) return;
  context.DrawSpriteRect(context.ToDevice(transform()), localBounds(), &sprite, Color::White());
}

}  // namespace Velmora::Platform
