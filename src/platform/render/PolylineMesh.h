// PolylineMesh: turns a polyline into triangles of constant width: each piece is a strip
// with mitred joins, bevelled where the turn is so sharp that a mitre would spike far out.
// A dash pattern is measured along the whole line, so a dash that reaches a corner bends
// round it with the same join. Ends are cut square at the points.
//
// The mesh keeps its buffers between builds, so drawing lines every frame allocates nothing
// once the buffers have grown to the largest line.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/GraphicsDevice.h"

namespace Velmora::Platform {

class PolylineMesh {
 public:
  // Sharper turns than this (the mitre would be more than this many half-widths long) are
  // bevelled.
  static constexpr float kMitreLimit = 4;
  // A line cut into more dashes than this is drawn solid: the dashes would be far below a
  // pixel anyway, and the cost stays bounded.
  static constexpr int kMaxDashes = 8192;

  // Builds the triangles of the line through `points` (world units), `width` wide, with
  // dashes of `dash` separated by `gap` (solid when either is not positive), mapped to
  // device pixels by `toDevice`. Texture u runs 0..1 along each piece and v 0..1 across.
  // Consecutive repeated points are ignored; fewer than two distinct points give nothing.
  void Build(const Vec2* points, int count, float width, float dash, float gap,
             const Affine2& toDevice, Rgba8 color);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  bool empty() const { return indices_.empty(); }

 private:
  void AddPiece(float halfWidth, const Affine2& toDevice, Rgba8 color);
  void AddPair(Vec2 at, Vec2 offset, float u, const Affine2& toDevice, Rgba8 color);

  std::vector<Vec2> points_;  // the line without repeated points
  std::vector<float> arc_;    // length along the line up to each point
  std::vector<Vec2> piece_;   // the points of the solid piece being built
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace Velmora::Platform
