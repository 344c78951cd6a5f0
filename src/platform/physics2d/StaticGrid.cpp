/*
 * Lays a uniform grid over a set of bounds and keeps, per entry, the cell range it was filed
 * under. Rebuild picks the area and cell size, then files every entry through Insert; Remove later
 * relies on that recorded range instead of the bounds, so the caller must hand back the placement
 * Insert wrote.
 */
#include "platform/physics2d/StaticGrid.h"

#include <cmath>
#include <cstddef>

namespace Velmora::Platform {

void StaticGrid::Rebuild(const std::vector<Entry>& entries, std::vector<Placement>& placements) {
  cells_.clear();
  large_.clear();
  fits_ = true;
  nx_ = ny_ = 0;
  if (entries.empty()) return;

  float lox = entries[0].bounds.x, loy = entries[0].bounds.y;
  float hix = lox, hiy = loy;
  std::vector<float> sizes;
  sizes.reserve(entries.size());
  for (const Entry& e : entries) {
    lox = std::min(lox, e.bounds.x);
    loy = std::min(loy, e.bounds.y);
    hix = std::max(hix, e.bounds.x + e.bounds.w);
    hiy = std::max(hiy, e.bounds.y + e.bounds.h);
    sizes.push_back(std::max(e.bounds.w, e.bounds.h));
  }
  // Twice the typical entry: most entries then sit in one to four cells.
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2),
                   sizes.end());
  // The floors keep the cell size above zero when all entries are points or lie on one line.
  const float width = std::max(hix - lox, 1e-3f), height = std::max(hiy - loy, 1e-3f);
  cell_ = std::max(2 * sizes[sizes.size() / 2], 1e-3f);
  // Caps memory for sparse scenes: a 1000 by 1000 area with cell size 2 would need 250000 cells,
  // so the size grows to 3.90625, giving 256 by 256.
  if ((width / cell_) * (height / cell_) > kMaxCells) {
    cell_ = std::sqrt(width * height / kMaxCells);
  }
  nx_ = std::max(1, static_cast<int>(std::ceil(width / cell_)));
  ny_ = std::max(1, static_cast<int>(std::ceil(height / cell_)));
  originX_ = lox;
  originY_ = loy;
  cells_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_));
  for (const Entry& e : entries) {
    if (placements.size() <= e.id) placements.resize(e.id + 1);
    Insert(e.id, e.bounds, placements[e.id]);
  }
  fits_ = true;  // rounding at the far edge is not leaving the area
}

void StaticGrid::Insert(uint32_t id, const Rect& bounds, Placement& placement) {
  placement = Placement{};
  placement.placed = true;
  // With no grid laid, the entry goes on the large list, where VisitLarge still finds it, and
  // fits() turns false.
  if (cells_.empty()) {
    fits_ = false;
    placement.large = true;
    large_.push_back(id);
    return;
  }
  if (bounds.x < originX_ || bounds.y < originY_ || bounds.x + bounds.w > originX_ + nx_ * cell_ ||
      bounds.y + bounds.h > originY_ + ny_ * cell_) {
    fits_ = false;
  }
  placement.x0 = CellX(bounds.x);
  placement.x1 = CellX(bounds.x + bounds.w);
  placement.y0 = CellY(bounds.y);
  placement.y1 = CellY(bounds.y + bounds.h);
  // An 8 by 8 range (64 cells) still goes into cells; 9 by 8 goes on the large list.
  if ((placement.x1 - placement.x0 + 1) * (placement.y1 - placement.y0 + 1) > kLargeCells) {
    placement.large = true;
    large_.push_back(id);
    return;
  }
  for (int y = placement.y0; y <= placement.y1; ++y) {
    for (int x = placement.x0; x <= placement.x1; ++x) {
      cells_[static_cast<std::size_t>(y * nx_ + x)].push_back(id);
    }
  }
}

// Clearing the placement at the end makes a second call do nothing.
void StaticGrid::Remove(uint32_t id, Placement& placement) {
  if (!placement.placed) return;
  auto drop = [id](std::vector<uint32_t>& list) { std::erase(list, id); };
  if (placement.large) {
    drop(large_);
  } else {
    for (int y = placement.y0; y <= placement.y1; ++y) {
      for (int x = placement.x0; x <= placement.x1; ++x) {
        drop(cells_[static_cast<std::size_t>(y * nx_ + x)]);
      }
    }
  }
  placement = Placement{};
}

}  // namespace Velmora::Platform
