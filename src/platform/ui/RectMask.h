// RectMask: clips everything below it on the canvas to its own rectangle (the viewport of a
// scroll view). The clip is the rectangle's upright bounds on screen, done by the device's
// clip rectangle, so it costs nothing per pixel; nested RectMasks clip to where they overlap.
// The UI ray cast finds nothing below it outside the rectangle, so clipped-away parts of a
// list cannot be tapped.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class RectMask : public Component {
  VELMORA_COMPONENT(RectMask)

 public:
  void Fields(FieldVisitor& f) override;

  // The upright bounds of the rectangle on screen (origin bottom-left); empty without a
  // RectTransform.
  Rect ScreenRect() const;
};

}  // namespace Velmora::Platform
