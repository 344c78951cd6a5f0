// Image: a UI picture filling its RectTransform's rectangle, tinted by color; without a
// sprite it is a plain coloured rectangle. A Filled image shows only fillAmount (0..1) of
// itself, cut horizontally (from the left, or from the right with fillOrigin 1) or
// vertically (from the bottom, or from the top with fillOrigin 1): progress bars. Radial360
// sweeps around the centre instead, starting at the bottom, right, top or left edge's middle
// (fillOrigin 0..3) and turning clockwise unless fillClockwise is off; the angle is measured
// as if the rectangle were square, so a quarter fill is exactly one quadrant: dials and
// cooldown rings.
//
// With drawOutsideMask the image shows only where the Mask above it does not (a hole cut
// into an overlay, as for a spotlight); otherwise a Mask above it keeps it inside.
#pragma once

#include <vector>

#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"

namespace Velmora::Platform {

class Image : public Graphic {
  VELMORA_COMPONENT(Image)

 public:
  enum class Type { Simple = 0, Filled = 1 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
  // Where a radial fill starts.
  enum RadialOrigin { kBottom = 0, kRight = 1, kTop = 2, kLeft = 3 };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;  // radial fills
  bool drawOutsideMask = false;
  bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

  void Fields(FieldVisitor& f) override;

  // The rectangle drawn, in the object's local space, before filling.
  Rect drawnRect() const;
  // The part actually drawn and the part of the sprite it shows (0..1 from the top-left).
  void FilledRect(Rect& local, Rect& uv) const;
  // The part a radial fill shows, as a fan in the object's local space: the centre, then
  // the edge from where the sweep starts to where it ends. Empty for nothing to draw, and
  // for a whole image (drawn as a rectangle).
  void RadialFan(std::vector<Vec2>& points) const;

  bool DrawsInWorld() const override { return false; }
  void Draw(DrawContext& context) override;
  SpriteMaskInteraction MaskInteraction() const override {
    return drawOutsideMask ? SpriteMaskInteraction::VisibleOutsideMask
                           : SpriteMaskInteraction::VisibleInsideMask;
  }
};

}  // namespace Velmora::Platform
