// Where an interface element lies on the screen: under the overlay canvas world corners are
// pixels, so its RectTransform's corners are its screen rectangle.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Testing {

inline Platform::Rect OnScreen(Platform::Component& element) {
  auto* rect = element.gameObject().GetComponent<Platform::RectTransform>();
  Platform::Vec2 c[4];
  rect->GetWorldCorners(c);
  return Platform::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// Wholly on a screen of width × height, with half a pixel of rounding, and not empty.
inline bool Inside(const Platform::Rect& r, int width, int height) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= width + 0.5f &&
         r.y + r.h <= height + 0.5f && r.w > 0 && r.h > 0;
}

}  // namespace Velmora::Testing
