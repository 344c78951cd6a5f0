// A node's stored record: the connections it takes part in, its upgrade level, the cells
// that arrived at it and the state of the growth skill tied to it; its store key; and
// the reader that turns stored text back into a record without trusting it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/OrganOfBody.h"
#include "growth/SkillClaimStatus.h"
#include "network/CellTimingInfo.h"
#include "platform/JsonRecord.h"

namespace Velmora {

struct NodedataToSave {
  static constexpr int kMaxUpgradeLevel = 2;  // levels 0, 1, 2

  std::vector<CellTimingInfo> listOfPrimaryUniqueIds;    // partners this node drew a line to
  std::vector<CellTimingInfo> listOfSecondaryUniqueIds;  // partners that drew a line to it
  int currentUpgradeLevel = 0;
  float numberOfCellHit_ToThisNode = 0;
  int currentMessge = 0;
  SkillClaimStatus claimButtonStatus = SkillClaimStatus::Disable;

  void IncreaseUpgradeLevel();
  int GetUpgradeLevel() const { return currentUpgradeLevel; }
  void IncreaseNumberOfCellHit_ToThisNode() { numberOfCellHit_ToThisNode += 1; }

  bool operator==(const NodedataToSave&) const = default;

  VELMORA_JSON_RECORD(NodedataToSave, listOfPrimaryUniqueIds, listOfSecondaryUniqueIds,
                      currentUpgradeLevel, numberOfCellHit_ToThisNode, currentMessge,
                      claimButtonStatus)
};

// "nodedata_LeftHand_12".
std::string NodeRecordKey(OrganOfBody region, int uniqueId);

// The record's stored text into `out` (replacing its content), exactly as the generic
// JSON writer would give it; a reused `out` makes the once-a-second save allocation free.
void WriteNodeRecord(const NodedataToSave& record, std::string& out);

// Fills `out` from stored text. Text that is not JSON, or a member of the wrong type or
// out of its type's range, gives the default record and false. A record that reads but
// holds a value the game never stores (level outside 0..2, claim state outside 0..4,
// message step outside 0..5, a negative or non-finite count) is repaired to the nearest
// valid value and returns true.
// Either way `problem` (when given) says what was wrong, and is empty for a clean read.
// Never throws.
bool ReadNodeRecord(std::string_view text, NodedataToSave& out, std::string* problem);

}  // namespace Velmora
