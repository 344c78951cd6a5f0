/*
 * Computes a region's cell intervals once, in the constructor, so that later lookups by level need
 * no controller.
 */
#include "network/NodeUpgradeData.h"

#include <algorithm>
#include <string>

#include "body/BaseController.h"
#include "core/GameManager.h"
#include "platform/Log.h"

namespace Velmora {

NodeUpgradeData::NodeUpgradeData(OrganOfBody region) {
  const BaseController* controller =
      GameManager::Instance ? GameManager::Instance->GetController(region) : nullptr;
  if (!controller) {
    Platform::Log::Write("NodeUpgradeData: no controller for region " +
                         std::string(OrganName(region)) + "; cells leave every " +
                         std::to_string(kFallbackInterval) + " s");
    spawnIngRateList.fill(kFallbackInterval);
    return;
  }
  // Level i takes i times deductionFactor off cellFrequency: 3.0 and 0.5 give 3.0, 2.5 and 2.0.
  for (std::size_t i = 0; i < spawnIngRateList.size(); ++i) {
    spawnIngRateList[i] =
        controller->cellFrequency - controller->deductionFactor * static_cast<float>(i);
  }
}

float NodeUpgradeData::IntervalAt(int level) const {
  const int last = static_cast<int>(spawnIngRateList.size()) - 1;
  // Clamping keeps the index inside the array: level -1 reads entry 0 and level 7 reads entry 2.
  return spawnIngRateList[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace Velmora
