/*
 * Answers whether two world shapes touch and whether a point lies in one, using squared distances
 * so that no square root is needed. ShapesOverlap rejects by kind and bounds first, then puts the
 * pair in kind order and hands it to OrderedOverlap, which combines inside tests with edge
 * distances. Both rely on bounds already filled by ComputeBounds. The touch tolerance is added to
 * the reach before squaring, so every limit is in world units.
 */
#include "platform/physics2d/Geometry2D.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Velmora::Platform {

namespace {

using Kind = WorldShape::Kind;

// Positive when b lies counterclockwise of a, negative when clockwise, 0 when parallel.
constexpr float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

float DistSqPointSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = Vec2::Dot(ab, ab);
  // t is the projection along the segment, held to its ends; a zero-length segment measures to a.
  // For p (3, 4) against (0, 0)-(2, 0), t is 1.5, clamped to 1, and the squared distance is 1 + 16
  // = 17.
  float t = len2 > 0 ? Vec2::Dot(p - a, ab) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const Vec2 d = p - (a + ab * t);
  return Vec2::Dot(d, d);
}

bool StrictlyOpposite(float u, float v) {
  return (u > 0 && v < 0) || (u < 0 && v > 0);
}

// Touching and collinear contacts leave an endpoint on the other segment, which the
// endpoint distances find; only proper crossings need the orientation test.
float DistSqSegments(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  // Both tests are needed: the ends of one segment can straddle the other's line far beyond that
  // segment's own ends.
  if (StrictlyOpposite(Cross(b - a, c - a), Cross(b - a, d - a)) &&
      StrictlyOpposite(Cross(d - c, a - c), Cross(d - c, b - c))) {
    return 0;
  }
  // Segments that do not cross are closest at an end of one of them, so four point distances
  // suffice.
  return std::min({DistSqPointSegment(a, c, d), DistSqPointSegment(b, c, d),
                   DistSqPointSegment(c, a, b), DistSqPointSegment(d, a, b)});
}

float Square(float v) {
  return v * v;
}

// Segments of a chain (open) or the edges of a polygon (closed); a single point gives
// one segment of length zero.
template <class F>
bool AnySegment(const WorldShape& s, F&& f) {
  const std::vector<Vec2>& p = s.points;
  const std::size_t n = p.size();
  if (n == 0) return false;
  if (n == 1) return f(p[0], p[0]);
  // A polygon of two corners is a single segment, so closing it would only test that segment
  // twice.
  const bool closed = s.kind == Kind::Polygon && n >= 3;
  const std::size_t count = closed ? n : n - 1;
  // Stops at the first segment for which f returns true. The modulo wraps only in the closed case.
  for (std::size_t i = 0; i < count; ++i) {
    if (f(p[i], p[(i + 1) % n])) return true;
  }
  return false;
}

// Twice the shoelace area, positive for counterclockwise corners: a unit square gives 2 or -2.
float SignedArea2(const std::vector<Vec2>& p) {
  float area = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
  return area;
}

// Inside a convex polygon of either winding; flat polygons have no inside.
bool InsideConvex(const std::vector<Vec2>& p, Vec2 point) {
  const std::size_t n = p.size();
  if (n < 3) return false;
  const float area = SignedArea2(p);
  if (area == 0) return false;
  // Flips the sign for clockwise corners, so a negative c below means outside for either winding.
  const float side = area > 0 ? 1.0f : -1.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = p[i];
    const Vec2 e = p[(i + 1) % n] - a;
    const float c = Cross(e, point - a) * side;
    // c is the distance from the edge's line times the edge length. Comparing squares against the
    // squared length applies the tolerance in world units without normalising.
    if (c < 0 && c * c > Square(kTouchSlop) * Vec2::Dot(e, e)) return false;
  }
  return true;
}

bool SegmentsNear(const WorldShape& s, Vec2 a, Vec2 b, float reach) {
  const float limit = Square(reach + kTouchSlop);
  return AnySegment(s, [&](Vec2 c, Vec2 d) { return DistSqSegments(a, b, c, d) <= limit; });
}

bool PointNear(const WorldShape& s, Vec2 point, float reach) {
  const float limit = Square(reach + kTouchSlop);
  return AnySegment(s, [&](Vec2 c, Vec2 d) { return DistSqPointSegment(point, c, d) <= limit; });
}

bool AnyPointInside(const std::vector<Vec2>& points, const std::vector<Vec2>& polygon) {
  return std::any_of(points.begin(), points.end(),
                     [&](Vec2 p) { return InsideConvex(polygon, p); });
}

// A thin chain against a convex polygon with an inside: separating axes (the polygon's
// edge normals and the segment's), far cheaper than the edge distances.
bool SegmentMeetsConvex(Vec2 a, Vec2 b, const std::vector<Vec2>& polygon) {
  const std::size_t n = polygon.size();
  auto separated = [&](Vec2 axis) {
    const float len2 = Vec2::Dot(axis, axis);
    // A zero-length segment or edge has no normal and cannot separate anything; the remaining axes
    // decide.
    if (len2 == 0) return false;
    float lo = Vec2::Dot(polygon[0], axis), hi = lo;
    for (std::size_t i = 1; i < n; ++i) {
      const float d = Vec2::Dot(polygon[i], axis);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    const float pa = Vec2::Dot(a, axis), pb = Vec2::Dot(b, axis);
    // Positive only when the intervals are apart: a polygon over 0..2 and a segment over 5..7 give
    // max(3, -7) = 3. The axis is not unit length, so the tolerance is scaled by len2.
    const float gap = std::max(std::min(pa, pb) - hi, lo - std::max(pa, pb));
    return gap > 0 && gap * gap > Square(kTouchSlop) * len2;
  };
  const Vec2 s = b - a;
  if (separated({-s.y, s.x})) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 e = polygon[(i + 1) % n] - polygon[i];
    if (separated({-e.y, e.x})) return false;
  }
  return true;
}

// a.kind <= b.kind, neither empty.
bool OrderedOverlap(const WorldShape& a, const WorldShape& b) {
  // Kind order is Circle, Polygon, Chain, so each inner switch handles only the kinds from its own
  // onward. Reordering the enum would break this.
  switch (a.kind) {
    case Kind::Circle:
      switch (b.kind) {
        case Kind::Circle: {
          const Vec2 d = a.center - b.center;
          return Vec2::Dot(d, d) <= Square(a.radius + b.radius + kTouchSlop);
        }
        case Kind::Polygon:
          // The inside test covers a small circle deep in the polygon, out of reach of every edge.
          return InsideConvex(b.points, a.center) || PointNear(b, a.center, a.radius);
        default:
          return PointNear(b, a.center, a.radius + b.radius);
      }
    case Kind::Polygon:
      if (b.kind == Kind::Polygon) {
        // Corner tests catch one polygon wholly within the other; edge distances catch crossings
        // and touches.
        return AnyPointInside(a.points, b.points) || AnyPointInside(b.points, a.points) ||
               AnySegment(a, [&](Vec2 p, Vec2 q) { return SegmentsNear(b, p, q, 0); });
      }
      // The separating-axis test needs a polygon with area and a chain without thickness; other
      // pairs take the distance route below.
      if (b.radius == 0 && a.points.size() >= 3 && SignedArea2(a.points) != 0) {
        return AnySegment(b, [&](Vec2 p, Vec2 q) { return SegmentMeetsConvex(p, q, a.points); });
      }
      return AnyPointInside(b.points, a.points) ||
             AnySegment(a, [&](Vec2 p, Vec2 q) { return SegmentsNear(b, p, q, b.radius); });
    default:
      return AnySegment(a, [&](Vec2 p, Vec2 q) { return SegmentsNear(b, p, q, a.radius + b.radius); });
  }
}

}  // namespace

void WorldShape::ComputeBounds() {
  // A polygon or chain without points becomes Empty here, so later code may read points[0] of any
  // other non-circle.
  if (kind == Kind::Empty || (kind != Kind::Circle && points.empty())) {
    kind = Kind::Empty;
    bounds = {};
    return;
  }
  Vec2 lo = center, hi = center;
  if (kind != Kind::Circle) {
    lo = hi = points[0];
    for (Vec2 p : points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  // Grown by the radius on all sides: x from -1 to 3 with radius 0.5 gives x = -1.5 and width 5.
  bounds = {lo.x - radius, lo.y - radius, hi.x - lo.x + 2 * radius, hi.y - lo.y + 2 * radius};
}

bool RectsOverlap(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w + kTouchSlop && b.x <= a.x + a.w + kTouchSlop &&
         a.y <= b.y + b.h + kTouchSlop && b.y <= a.y + a.h + kTouchSlop;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == Kind::Empty || b.kind == Kind::Empty) return false;
  if (!RectsOverlap(a.bounds, b.bounds)) return false;
  return a.kind <= b.kind ? OrderedOverlap(a, b) : OrderedOverlap(b, a);
}

bool ShapeContains(const WorldShape& shape, Vec2 point) {
  switch (shape.kind) {
    case Kind::Empty:
      return false;
    case Kind::Circle: {
      const Vec2 d = point - shape.center;
      return Vec2::Dot(d, d) <= Square(shape.radius + kTouchSlop);
    }
    case Kind::Polygon:
      // The edge test adds the border tolerance and covers flat polygons, which have no inside.
      return InsideConvex(shape.points, point) || PointNear(shape, point, 0);
    case Kind::Chain:
      return PointNear(shape, point, shape.radius);
  }
  return false;
}

}  // namespace Velmora::Platform
