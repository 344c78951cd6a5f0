// Small value types shared by the whole engine layer: vectors, colours, rectangles.
#pragma once

#include <cmath>

namespace Velmora::Platform {

// Plain float arithmetic on positions, tints and boxes, nearly all of it usable in constant
// expressions; lengths and distances are not, as they go through std::sqrt. Nothing here clamps or
// checks its input, so a zero divisor or an out-of-range t carries straight into the result. A
// Vec2 becomes a Vec3 implicitly, while the way back must be asked for with xy().
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact per component: values that differ only by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // A t outside 0..1 extrapolates: from 2 to 6, 0.5 gives 4 and 1.5 gives 8.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 fits wherever a Vec3 is taken; assigning one resets z to 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // Alpha blends like the other channels, without premultiplying: White to Clear at 0.5 gives 0.5
  // in all four, so the tint darkens while it fades.
  static constexpr Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle: x, y is the lower-left corner in world or canvas units.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // Every edge counts as inside, so a point on the border between two touching rectangles is in
  // both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

// The smallest axis-aligned box holding some points: the corners of a turned or scaled
// rectangle, say.
struct Extent {
  Vec2 min, max;
};
template <int N>
constexpr Extent ExtentOf(const Vec2 (&points)[N]) {
  // Seeded with a point, not zeros, which would pull the origin into the box: (2,5) and (4,3) give
  // min (2,3), max (4,5).
  Extent e{points[0], points[0]};
  for (const Vec2& p : points) {
    e.min = {p.x < e.min.x ? p.x : e.min.x, p.y < e.min.y ? p.y : e.min.y};
    e.max = {e.max.x < p.x ? p.x : e.max.x, e.max.y < p.y ? p.y : e.max.y};
  }
  return e;
}

}  // namespace Velmora::Platform
