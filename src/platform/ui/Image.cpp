#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

void Image::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", sprite);
  f("imageType", type);  // "type" names the component in scene files
  f("fillMethod", fillMethod);
  f("fillOrigin", fillOrigin);
  f("fillAmount", fillAmount);
  f("fillClockwise", fillClockwise);
  f("drawOutsideMask", drawOutsideMask);
  f("preserveAspect", preserveAspect);
  f("raycastTarget", raycastTarget);
}

Rect Image::drawnRect() const {
  Rect r;
  if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
    r = rect->rect();
  } else {
    // No rectangle to fill: the sprite's own size in canvas units, centred.
    Vec2 own = sprite.pixelSize();
    r = {-own.x / 2, -own.y / 2, own.x, own.y};
  }
  if (preserveAspect && !sprite.empty()) {
    const Vec2 own = sprite.pixelSize();
    if (own.x > 0 && own.y > 0 && r.w > 0 && r.h > 0) {
      const float scale = std::min(r.w / own.x, r.h / own.y);
      const Vec2 fitted(own.x * scale, own.y * scale);
      r = {r.x + (r.w - fitted.x) / 2, r.y + (r.h - fitted.y) / 2, fitted.x, fitted.y};
    }
  }
  return r;
}

void Image::FilledRect(Rect& local, Rect& uv) const {
  local = drawnRect();
  uv = {0, 0, 1, 1};
  if (type != Type::Filled) return;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod == FillMethod::Radial360) return;  // the fan cuts it
  if (fillMethod == FillMethod::Horizontal) {
    const float cut = local.w * (1 - amount);
    if (fillOrigin == 1) {
      local.x += cut;
      uv.x = 1 - amount;
    }
    local.w -= cut;
    uv.w = amount;
  } else {
    const float cut = local.h * (1 - amount);
    if (fillOrigin == 1) {
      local.y += cut;  // the top part stays: the top of the texture
    } else {
      uv.y = 1 - amount;  // the bottom part stays: the bottom of the texture
    }
    local.h -= cut;
    uv.h = amount;
  }
}

namespace {
// The point of the square [-1, 1]² on the ray at `angle` from its centre.
Vec2 OnSquare(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float reach = 1 / std::max(std::abs(c), std::abs(s));
  return {std::clamp(c * reach, -1.0f, 1.0f), std::clamp(s * reach, -1.0f, 1.0f)};
}
}  // namespace

void Image::RadialFan(std::vector<Vec2>& points) const {
  points.clear();
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0 || amount >= 1) return;
  const Rect r = drawnRect();
  if (r.w <= 0 || r.h <= 0) return;
  constexpr float kPi = 3.14159265358979f;
  constexpr float kStarts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  const float start = kStarts[std::clamp(fillOrigin, 0, 3)];
  const float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
  const Vec2 centre = r.Center();
  const auto place = [&](Vec2 square) {
    points.push_back({centre.x + square.x * r.w / 2, centre.y + square.y * r.h / 2});
  };
  points.push_back(centre);
  place(OnSquare(start));
  // The square's corners sit at odd multiples of 45°: each one the sweep passes is a point.
  const float step = kPi / 2;
  const float first = (fillClockwise ? std::ceil((start - kPi / 4) / step) - 1
                                     : std::floor((start - kPi / 4) / step) + 1);
  for (float k = first;; k += fillClockwise ? -1 : 1) {
    const float corner = kPi / 4 + k * step;
    if (fillClockwise ? corner <= start + sweep : corner >= start + sweep) break;
    place(OnSquare(corner));
  }
  place(OnSquare(start + sweep));
}

void Image::Draw(DrawContext& context) {
  if (type == Type::Filled && fillMethod == FillMethod::Radial360 && fillAmount < 1) {
    thread_local std::vector<Vec2> fan;
    RadialFan(fan);
    if (fan.empty()) return;
    context.DrawSpriteFan(context.ToDevice(transform()), drawnRect(),
                          sprite.empty() ? nullptr : &sprite, color, fan.data(),
                          static_cast<int>(fan.size()));
    return;
  }
  Rect local, uv;
  FilledRect(local, uv);
  if (local.w <= 0 || local.h <= 0) return;
  context.DrawSpriteRect(context.ToDevice(transform()), local, sprite.empty() ? nullptr : &sprite,
                         color, uv);
}

}  // namespace Velmora::Platform
