#include "platform/ui/Image.h"

#include <algorithm>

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

void Image::Draw(DrawContext& context) {
  Rect local, uv;
  FilledRect(local, uv);
  if (local.w <= 0 || local.h <= 0) return;
  context.DrawSpriteRect(context.ToDevice(transform()), local, sprite.empty() ? nullptr : &sprite,
                         color, uv);
}

}  // namespace Velmora::Platform
