// One region's entry in the growth data list: the region and its growth asset.
#pragma once

#include <string>

#include "core/OrganOfBody.h"
#include "growth/HumanGrowthData.h"

namespace Velmora {

struct OrganData {
  OrganOfBody organType = OrganOfBody::None;
  // The scene names the asset ("data/growth/head.json"); reading the field loads it.
  std::string dataAsset;
  HumanGrowthData data;
  void Fields(Platform::FieldVisitor& f);
};

}  // namespace Velmora
