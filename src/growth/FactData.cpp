/*
 * Loads and writes the fact list through the shared design-data helpers, with one Fields listing
 * serving both directions.
 */
#include "growth/FactData.h"

#include "growth/DesignDataFile.h"

namespace Velmora {

void FactData::Fields(Platform::FieldVisitor& f) { f("listOfFact", listOfFact); }

FactData LoadFactData(const std::string& assetName) {
  return DesignDataFile::Load<FactData>(assetName);
}

std::string FactDataText(FactData& data) { return DesignDataFile::Text(data); }

}  // namespace Velmora
