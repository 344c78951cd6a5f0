// The fact list shown one at a time on the play screen: design data, the texts in
// display order, one JSON asset (data/facts.json).
#pragma once

#include <string>
#include <vector>

namespace Velmora {

namespace Platform {
class FieldVisitor;
}

struct FactData {
  std::vector<std::string> listOfFact;
  void Fields(Platform::FieldVisitor& f);
};

// Throws Platform::SceneFileError naming the file on anything that does not fit.
FactData LoadFactData(const std::string& assetName);
std::string FactDataText(FactData& data);

}  // namespace Velmora
