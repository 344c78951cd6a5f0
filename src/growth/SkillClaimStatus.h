// The state of a growth skill's claim button. The numbers are stored in node records.
#pragma once

namespace Velmora {

enum class SkillClaimStatus : int {
  None = 0,          // before a stored state has been applied
  Disable = 1,       // a new node record: nothing applied yet
  InProgress = 2,    // progressing; the claim button is inactive
  ReadyToClaim = 3,  // complete; the claim button is active
  Claimed = 4,       // reward paid
};

}  // namespace Velmora
