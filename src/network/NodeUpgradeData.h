// A node's table of cell intervals by its upgrade level, built from its region's design
// data when the node starts; not stored.
#pragma once

#include <array>

#include "core/OrganOfBody.h"

namespace Velmora {

struct NodeUpgradeData {
  // Seconds between two cells on each connection leaving the node, for levels 0, 1, 2.
  std::array<float, 3> spawnIngRateList{};

  NodeUpgradeData() = default;
  // From the region's cellFrequency and deductionFactor. A region without a controller is
  // bad scene data: one log line, and every level gets kFallbackInterval.
  explicit NodeUpgradeData(OrganOfBody region);

  // The interval of `level`, read as the nearest level that exists.
  float IntervalAt(int level) const;

  static constexpr float kFallbackInterval = 3.0f;
};

}  // namespace Velmora
