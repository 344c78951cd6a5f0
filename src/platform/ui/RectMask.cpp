/*
 * Turns the mask's rectangle into the upright screen box that encloses it.
 */
#include "platform/ui/RectMask.h"

#include <algorithm>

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
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  // Taking the extremes of the four corners allows for rotation: a 100×100 square turned by 45°
  // gives a box about 141 wide and high.
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Velmora::Platform
