// Image: a UI picture filling its RectTransform's rectangle, tinted by color; without a
// sprite it is a plain coloured rectangle. A Filled image shows only fillAmount (0..1) of
// itself, cut horizontally (from the left, or from the right with fillOrigin 1) or
// vertically (from the bottom, or from the top with fillOrigin 1): progress bars.
#pragma once

#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"

namespace Velmora::Platform {

class Image : public Graphic {
  VELMORA_COMPONENT(Image)

 public:
  enum class Type { Simple = 0, Filled = 1 };
  enum class FillMethod { Horizontal = 0, Vertical = 1 };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

  void Fields(FieldVisitor& f) override;

  // The rectangle drawn, in the object's local space, before filling.
  Rect drawnRect() const;
  // The part actually drawn and the part of the sprite it shows (0..1 from the top-left).
  void FilledRect(Rect& local, Rect& uv) const;

  bool DrawsInWorld() const override { return false; }
  void Draw(DrawContext& context) override;
};

}  // namespace Velmora::Platform
