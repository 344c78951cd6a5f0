// A UI image drawn everywhere but inside its parent's rectangle: the parent is the mask,
// and this image is its cut-out (the dimmed screen around a tutorial hand's target).
#pragma once

#include "platform/ui/Image.h"

namespace Velmora {

class ReverseMask : public Platform::Image {
  VELMORA_COMPONENT(ReverseMask)

 public:
  // The parent's rectangle in this image's local space; false without a parent rectangle.
  bool HoleRect(Platform::Rect& hole) const;
  void Draw(Platform::DrawContext& context) override;
};

}  // namespace Velmora
