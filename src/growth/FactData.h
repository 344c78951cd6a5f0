// The design's list of facts about the body, in the order the fact display shows them.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace Velmora {

struct FactData {
  std::vector<std::string> listOfFact;

  void Fields(Platform::FieldVisitor& f) { f("listOfFact", listOfFact); }
};

}  // namespace Velmora
