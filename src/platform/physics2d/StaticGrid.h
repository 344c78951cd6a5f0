// StaticGrid: the broad phase for colliders that do not move.
//
// A uniform grid over the bounds of its entries. Each entry sits in every cell its
// bounds cover; one that would cover more than kLargeCells cells (a ground area) goes
// on a short list that every query visits instead. Cells at the border take everything
// beyond it, so an entry outside the grid is still found; the owner rebuilds the grid
// (which also picks a cell size from the entries' sizes) when entries leave its area.
// Queries report each entry once per query, through a visit stamp the owner keeps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform {

class StaticGrid {
 public:
  static constexpr int kLargeCells = 64;

  struct Placement {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // cell range; empty when not in cells
    bool large = false;
    bool placed = false;
  };
  struct Entry {
    uint32_t id;
    Rect bounds;
  };

  // Lays the grid over `entries` and places them; their placements are written to
  // `placements` (indexed by id, grown as needed).
  void Rebuild(const std::vector<Entry>& entries, std::vector<Placement>& placements);
  void Insert(uint32_t id, const Rect& bounds, Placement& placement);
  void Remove(uint32_t id, Placement& placement);
  // False once an entry was placed outside the area the grid was laid over.
  bool fits() const { return fits_; }
  float cellSize() const { return cell_; }

  // f(id) for entries in the cells the rectangle touches (large entries not included).
  template <class F>
  void VisitRect(const Rect& r, F&& f) const {
    if (cells_.empty()) return;
    const int x0 = CellX(r.x), x1 = CellX(r.x + r.w);
    const int y0 = CellY(r.y), y1 = CellY(r.y + r.h);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        for (uint32_t id : cells_[static_cast<std::size_t>(y * nx_ + x)]) f(id);
      }
    }
  }
  // f(id) for entries in the cells the segment widened by `reach` touches: only the
  // cells along it, so a long diagonal does not visit its whole bounding box.
  template <class F>
  void VisitSegment(Vec2 a, Vec2 b, float reach, F&& f) const {
    if (cells_.empty()) return;
    const float dy = b.y - a.y;
    const int y0 = CellY(std::min(a.y, b.y) - reach), y1 = CellY(std::max(a.y, b.y) + reach);
    for (int y = y0; y <= y1; ++y) {
      // The part of the segment within this row's band (widened by reach); border
      // rows reach to infinity.
      const float bandLo = y == 0 ? -kFar : originY_ + y * cell_ - reach;
      const float bandHi = y == ny_ - 1 ? kFar : originY_ + (y + 1) * cell_ + reach;
      float t0 = 0, t1 = 1;
      if (dy != 0) {
        float ta = (bandLo - a.y) / dy, tb = (bandHi - a.y) / dy;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) continue;
      } else if (a.y < bandLo || a.y > bandHi) {
        continue;
      }
      const float xa = a.x + (b.x - a.x) * t0, xb = a.x + (b.x - a.x) * t1;
      const int x0 = CellX(std::min(xa, xb) - reach), x1 = CellX(std::max(xa, xb) + reach);
      for (int x = x0; x <= x1; ++x) {
        for (uint32_t id : cells_[static_cast<std::size_t>(y * nx_ + x)]) f(id);
      }
    }
  }
  template <class F>
  void VisitLarge(F&& f) const {
    for (uint32_t id : large_) f(id);
  }

 private:
  static constexpr float kFar = 3.0e38f;
  static constexpr int kMaxCells = 1 << 16;

  int CellX(float x) const { return Clamp((x - originX_) / cell_, nx_); }
  int CellY(float y) const { return Clamp((y - originY_) / cell_, ny_); }
  static int Clamp(float v, int n) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= static_cast<float>(n - 1)) return n - 1;
    return static_cast<int>(v);
  }

  float cell_ = 1;
  float originX_ = 0, originY_ = 0;
  int nx_ = 0, ny_ = 0;
  bool fits_ = true;
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> large_;
};

}  // namespace Velmora::Platform
