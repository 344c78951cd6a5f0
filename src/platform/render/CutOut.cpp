/*
 * Draws a rectangle with a rectangular hole left out, by splitting what remains into at most four
 * bands that don't overlap, so translucent colours don't blend twice.
 */
#include "platform/render/CutOut.h"

#include <algorithm>

#include "platform/render/Graphic.h"

namespace Velmora::Platform {

int BandsOutside(const Rect& local, const Rect& hole, Rect (&bands)[4]) {
  const float x0 = local.x, x1 = local.x + local.w, y0 = local.y, y1 = local.y + local.h;
  const float hx0 = std::max(hole.x, x0), hx1 = std::min(hole.x + hole.w, x1);
  const float hy0 = std::max(hole.y, y0), hy1 = std::min(hole.y + hole.h, y1);
  // A hole that is empty or misses the rectangle leaves it whole.
  if (hx0 >= hx1 || hy0 >= hy1) {
    bands[0] = local;
    return 1;
  }
  // Above and below span the full width; left and right fill only the hole's height. A hole
  // covering everything yields 0 bands.
  int n = 0;
  if (hy1 < y1) bands[n++] = {x0, hy1, local.w, y1 - hy1};   // above
  if (hy0 > y0) bands[n++] = {x0, y0, local.w, hy0 - y0};    // below
  if (hx0 > x0) bands[n++] = {x0, hy0, hx0 - x0, hy1 - hy0};  // left
  if (hx1 < x1) bands[n++] = {hx1, hy0, x1 - hx1, hy1 - hy0};  // right
  return n;
}

void DrawRectOutside(DrawContext& context, const Affine2& toDevice, const Rect& local,
                     const Rect& hole, const Sprite* sprite, const Color& color, const Rect& uv) {
  // Also keeps the divisions by local.w and local.h below from dividing by zero.
  if (local.w <= 0 || local.h <= 0) return;
  Rect bands[4];
  const int n = BandsOutside(local, hole, bands);
  for (int i = 0; i < n; ++i) {
    const Rect& b = bands[i];
    // v runs down from the rectangle's top edge.
    const Rect part{uv.x + (b.x - local.x) / local.w * uv.w,
                    uv.y + (local.y + local.h - (b.y + b.h)) / local.h * uv.h,
                    b.w / local.w * uv.w, b.h / local.h * uv.h};
    context.DrawSpriteRect(toDevice, b, sprite, color, part);
  }
}

}  // namespace Velmora::Platform
