/*
 * Turns the component's rectangle into an upright box on screen, and passes its enabled state
 * through the field visitor.
 */
#include "platform/ui/RectMask.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

void RectMask::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  if (f.reading()) SetEnabled(on);
}

Rect RectMask::ScreenRect() const {
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return {};
  Vec2 corners[4];
  rect->GetWorldCorners(corners);
  // A 100×100 square turned by 45° gives a box about 141 wide and high.
  const Extent extent = ExtentOf(corners);
  return {extent.min.x, extent.min.y, extent.max.x - extent.min.x, extent.max.y - extent.min.y};
}

}  // namespace Velmora::Platform
