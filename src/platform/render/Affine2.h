// A 2D affine map: p' = (a·x + c·y + tx, b·x + d·y + ty). Renderers compose an object's
// world matrix with the view (world to device pixels) into one of these per item.
#pragma once

#include <cmath>

#include "platform/Math.h"
#include "platform/scene/Transform.h"

namespace Velmora::Platform {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Of(const Transform::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
  static constexpr Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static constexpr Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

  // This after `inner`: (this * inner).Apply(p) == Apply(inner.Apply(p)).
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  // Lengths of the mapped unit axes: how many output units one input unit covers.
  float ScaleX() const { return std::hypot(a, b); }
  float ScaleY() const { return std::hypot(c, d); }
};

}  // namespace Velmora::Platform
