// Stored node records come from the player's device and may be anything: the reader
// must never crash, leak or hand back a record the game could not use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "network/NodedataToSave.h"
#include "platform/JsonRecord.h"

using Velmora::NodedataToSave;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckUsable(const NodedataToSave& record) {
  Require(record.currentUpgradeLevel >= 0 && record.currentUpgradeLevel <= NodedataToSave::kMaxUpgradeLevel);
  Require(std::isfinite(record.numberOfCellHit_ToThisNode) && record.numberOfCellHit_ToThisNode >= 0);
  const int status = static_cast<int>(record.claimButtonStatus);
  Require(status >= 0 && status <= 4);
  for (const auto* list : {&record.listOfPrimaryUniqueIds, &record.listOfSecondaryUniqueIds}) {
    for (const auto& entry : *list) Require(std::isfinite(entry.timeRef));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  NodedataToSave record;
  std::string problem;
  const bool read = ReadNodeRecord(text, record, &problem);
  CheckUsable(record);
  if (!read) Require(record == NodedataToSave{} && !problem.empty());

  // What the game writes back reads again as the same record, cleanly.
  const std::string written = Velmora::Platform::ToJsonText(record);
  NodedataToSave again;
  std::string againProblem;
  Require(ReadNodeRecord(written, again, &againProblem));
  Require(againProblem.empty());
  Require(again == record);
  return 0;
}
