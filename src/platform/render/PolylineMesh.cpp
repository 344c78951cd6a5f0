/*
 * Builds a polyline's triangles in two stages. Build drops repeated points, records the arc length
 * up to each point kept, and cuts the line into pieces: the whole line, or one per dash. AddPiece
 * then walks a piece, emitting cross-sections through AddPair, and joins neighbouring ones with
 * triangles. Joins are worked out in world units; only finished corners are mapped to device
 * pixels.
 */
#include "platform/render/PolylineMesh.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

namespace {
constexpr float kTiny = 1e-6f;

// Unit vector a quarter turn from the direction of travel: (0, 0) to (2, 0) gives (0, 1). The
// points must differ, or the length divides by zero.
Vec2 Normal(Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  const float length = d.Length();
  return {-d.y / length, d.x / length};
}
}  // namespace

void PolylineMesh::Build(const Vec2* points, int count, float width, float dash, float gap,
                         const Affine2& toDevice, Rgba8 color) {
  vertices_.clear();
  indices_.clear();
  points_.clear();
  arc_.clear();
  for (int i = 0; i < count; ++i) {
    // Measured from the last point kept, so a chain of tiny steps still adds a point once it has
    // moved far enough.
    if (!points_.empty() && Vec2::Distance(points_.back(), points[i]) <= kTiny) continue;
    arc_.push_back(points_.empty() ? 0 : arc_.back() + Vec2::Distance(points_.back(), points[i]));
    points_.push_back(points[i]);
  }
  if (points_.size() < 2 || !(width > 0)) return;
  const float halfWidth = width / 2;
  const float total = arc_.back();

  const float period = dash + gap;
  // The dash and gap test comes first, so the division never sees a zero period.
  if (!(dash > 0 && gap > 0) || total / period > static_cast<float>(kMaxDashes)) {
    piece_.assign(points_.begin(), points_.end());
    AddPiece(halfWidth, toDevice, color);
    return;
  }

  // Dashes start at the first point; each is cut out of the segments it spans.
  const size_t last = points_.size() - 1;
  size_t segment = 0;  // the segment [segment, segment + 1] holding the dash's start
  auto pointAt = [&](float s) {
    const float length = arc_[segment + 1] - arc_[segment];
    return Vec2::Lerp(points_[segment], points_[segment + 1], (s - arc_[segment]) / length);
  };
  for (int k = 0;; ++k) {
    const float start = static_cast<float>(k) * period;
    if (start >= total) break;
    const float end = std::min(start + dash, total);
    while (segment + 1 < last && arc_[segment + 1] <= start) ++segment;
    piece_.clear();
    piece_.push_back(pointAt(start));
    // Corners inside the dash join the piece, and segment advances with them so that pointAt(end)
    // interpolates on the segment where the dash stops.
    while (segment + 1 < last && arc_[segment + 1] < end) {
      piece_.push_back(points_[++segment]);
    }
    const Vec2 stop = pointAt(end);
    if (Vec2::Distance(piece_.back(), stop) > kTiny) piece_.push_back(stop);
    if (piece_.size() >= 2) AddPiece(halfWidth, toDevice, color);
  }
}

void PolylineMesh::AddPair(Vec2 at, Vec2 offset, float u, const Affine2& toDevice, Rgba8 color) {
  const Vec2 left = toDevice.Apply(at + offset);
  const Vec2 right = toDevice.Apply(at - offset);
  vertices_.push_back({left.x, left.y, color, u, 0});
  vertices_.push_back({right.x, right.y, color, u, 1});
}

void PolylineMesh::AddPiece(float halfWidth, const Affine2& toDevice, Rgba8 color) {
  const size_t n = piece_.size();
  float length = 0;
  for (size_t i = 1; i < n; ++i) length += Vec2::Distance(piece_[i - 1], piece_[i]);
  const int first = static_cast<int>(vertices_.size());

  float along = 0;
  Vec2 before = Normal(piece_[0], piece_[1]);
  AddPair(piece_[0], before * halfWidth, 0, toDevice, color);
  for (size_t i = 1; i + 1 < n; ++i) {
    along += Vec2::Distance(piece_[i - 1], piece_[i]);
    const float u = along / length;
    const Vec2 after = Normal(piece_[i], piece_[i + 1]);
    const Vec2 sum = before + after;
    const float sumLength = sum.Length();
    const Vec2 mitre = sumLength > kTiny ? sum / sumLength : before;
    // Cosine of half the turn. In a right-angle turn it is about 0.707, so the mitre offset is
    // 1.414 half-widths, which keeps both edges at full distance from the centre line.
    const float cosHalf = Vec2::Dot(mitre, before);
    // When the line doubles straight back the normals cancel and no mitre direction exists, so
    // that case is bevelled too.
    if (sumLength > kTiny && cosHalf >= 1 / kMitreLimit) {
      AddPair(piece_[i], mitre * (halfWidth / cosHalf), u, toDevice, color);
    } else {
      // Two cross-sections at the same point, one for each segment's normal; the triangles between
      // them fill the bevel.
      AddPair(piece_[i], before * halfWidth, u, toDevice, color);
      AddPair(piece_[i], after * halfWidth, u, toDevice, color);
    }
    before = after;
  }
  AddPair(piece_[n - 1], before * halfWidth, 1, toDevice, color);

  // Two triangles between each pair of cross-sections.
  const int pairs = (static_cast<int>(vertices_.size()) - first) / 2;
  for (int p = 0; p + 1 < pairs; ++p) {
    const int b = first + 2 * p;
    // b and b + 1 are one pair's left and right vertices, b + 2 and b + 3 the next pair's; both
    // triangles share the diagonal from b + 1 to b + 2.
    indices_.insert(indices_.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
  }
}

}  // namespace Velmora::Platform
