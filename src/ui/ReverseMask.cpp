/*
 * Draws the image around a hole the size of its parent. HoleRect converts the parent's world
 * rectangle into this image's local space, and Draw passes that hole with the filled rectangle to
 * the renderer.
 */
#include "ui/ReverseMask.h"

#include <algorithm>

#include "platform/render/CutOut.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Velmora {

bool ReverseMask::HoleRect(Platform::Rect& hole) const {
  Platform::Transform* parent = transform().parent();
  auto* mask = parent ? parent->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  auto* own = gameObject().GetComponent<Platform::RectTransform>();
  if (!mask || !own) return false;
  // UI rectangles are axis-aligned: map the mask's world corners into this rectangle's
  // space axis by axis, through this rectangle's own corners.
  Platform::Vec2 m[4], o[4];
  mask->GetWorldCorners(m);
  own->GetWorldCorners(o);
  const Platform::Rect local = own->rect();
  // Corners 0 and 2 are taken as opposites; min and max keep the low edge first even if a negative
  // scale swaps them.
  const float ox0 = std::min(o[0].x, o[2].x), ox1 = std::max(o[0].x, o[2].x);
  const float oy0 = std::min(o[0].y, o[2].y), oy1 = std::max(o[0].y, o[2].y);
  // A rectangle with no width or height would make the mappings below divide by zero.
  if (ox1 <= ox0 || oy1 <= oy0) return false;
  // Example: own world span 0 to 200, local.x -50, local.w 100. A mask edge at 50 maps to -25 and
  // one at 100 maps to 0, giving a hole 25 wide.
  auto toX = [&](float x) { return local.x + (x - ox0) / (ox1 - ox0) * local.w; };
  auto toY = [&](float y) { return local.y + (y - oy0) / (oy1 - oy0) * local.h; };
  const float x0 = toX(std::min(m[0].x, m[2].x)), x1 = toX(std::max(m[0].x, m[2].x));
  const float y0 = toY(std::min(m[0].y, m[2].y)), y1 = toY(std::max(m[0].y, m[2].y));
  hole = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void ReverseMask::Draw(Platform::DrawContext& context) {
  Platform::Rect local, uv;
  FilledRect(local, uv);
  if (local.w <= 0 || local.h <= 0) return;
  Platform::Rect hole;
  if (!HoleRect(hole)) hole = {};
  Platform::DrawRectOutside(context, context.ToDevice(transform()), local, hole,
                            sprite.empty() ? nullptr : &sprite, color, uv);
}

}  // namespace Velmora
