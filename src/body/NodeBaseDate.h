// A region's node design record. Every node of the region refers to it; the values in
// use are the controller's own fields and the speed upgrade.
#pragma once

#include "core/IdleCurrency.h"
#include "core/IdleCurrencyPrefs.h"
#include "platform/scene/FieldVisitor.h"

namespace Velmora {

struct NodeBaseDate {
  float timeToTravel = 0;
  float cellFrequency = 0;
  IdleCurrency nodeBaseUpgradeCost;
  float nodeUpgradeMultiPlier = 1;

  void Fields(Platform::FieldVisitor& f) {
    f.NotNegative("timeToTravel", timeToTravel);
    f.NotNegative("cellFrequency", cellFrequency);
    f("nodeBaseUpgradeCost", nodeBaseUpgradeCost);
    f.NotNegative("nodeUpgradeMultiPlier", nodeUpgradeMultiPlier);
  }
};

}  // namespace Velmora
