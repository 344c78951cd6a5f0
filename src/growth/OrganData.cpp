/*
 * Maps the growth data structs to their named scene fields, and loads a region's growth asset as
 * its name is read.
 */
#include "growth/OrganData.h"

#include "growth/HumanGrowthTemplates.h"
#include "platform/scene/FieldVisitor.h"

namespace Velmora {

void OrganData::Fields(Platform::FieldVisitor& f) {
  f("organType", organType);
  f("data", dataAsset);
  // A pass that is not reading, or an empty name, leaves data as it was.
  if (f.reading() && !dataAsset.empty()) data = LoadHumanGrowthData(dataAsset);
}

void HumanGrowthTemplates::Fields(Platform::FieldVisitor& f) {
  f("mainOrganContentPre", mainOrganContentPre);
  f("subOrganPre", subOrganPre);
  f("skillPre", skillPre);
  f("claimButtonEnable", claimButtonEnable);
  f("claimButtonDisable", claimButtonDisable);
  f("lockSprite", lockSprite);
}

}  // namespace Velmora
