// SpriteRenderer: a sprite drawn in the world at its object's transform, tinted by color.
// Its size is the sprite's own (pixels / pixelsPerUnit) unless `size` gives one in world
// units; the sprite's pivot sits at the object's position. flipX / flipY mirror it about
// the pivot. With a maskInteraction it shows only inside (or only outside) the area of the
// sprite masks on screen (SpriteMask).
#pragma once

#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"

namespace Velmora::Platform {

class SpriteRenderer : public Graphic {
  VELMORA_COMPONENT(SpriteRenderer)

 public:
  // In the order a frame reads them, so that an idle sprite costs few cache lines.
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  bool flipX = false;
  bool flipY = false;
  Vec2 size;  // world units; zero on an axis takes the sprite's own size
  Sprite sprite;

  void Fields(FieldVisitor& f) override;

  // The drawn size in local units (before the transform's scale).
  Vec2 drawnSize() const;
  // The drawn rectangle in local units, placed by the sprite's pivot.
  Rect localBounds() const;
  // Where Draw puts the picture: the rectangle `local` (flips applied) mapped by `toWorld`,
  // showing the part `uv` of the sprite. False when it would cover nothing: no picture, or
  // scaled to nothing (an idle pooled effect).
  bool Place(Affine2& toWorld, Rect& local, Rect& uv) const;
  // Place's rectangle and part, for a caller that read the world matrix itself and found
  // it not scaled to nothing.
  bool PlaceAt(Rect& local, Rect& uv) const;

  bool DrawsInWorld() const override { return true; }
  void Draw(DrawContext& context) override;
  SpriteMaskInteraction MaskInteraction() const override { return maskInteraction; }
};

}  // namespace Velmora::Platform
