// Geometry2D: collider shapes in world space and the overlap tests between them.
//
// Every collider reduces to one of three world shapes: a circle, a convex polygon (boxes
// too; an affine transform keeps a box convex) or a chain of segments with a radius
// (capsules around each segment). Shapes are closed: touching counts as overlapping,
// within kTouchSlop to absorb float rounding. Polygons must be convex; a concave one is
// tested as if its edges bounded a convex region, which misses overlaps in its notches.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform {

inline constexpr float kTouchSlop = 1e-5f;

struct WorldShape {
  enum class Kind : uint8_t { Empty, Circle, Polygon, Chain };
  Kind kind = Kind::Empty;
  std::vector<Vec2> points;  // polygon corners in order, or chain points
  Vec2 center;               // circle
  float radius = 0;          // circle radius, or the chain's edge radius
  Rect bounds;               // axis-aligned, radius included; empty shapes have none

  // Fills `bounds` from the rest; call after setting the shape.
  void ComputeBounds();
};

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
bool ShapeContains(const WorldShape& shape, Vec2 point);
// Closed rectangles touching or overlapping.
bool RectsOverlap(const Rect& a, const Rect& b);

}  // namespace Velmora::Platform
