// The lock state of a body part. The numbers are design data.
#pragma once

namespace Velmora {

enum class PartState : int {
  None = 0,
  Locked = 1,                            // covered, shows the level needed
  ReadyToUnlock = 2,                     // covered, shows the price and name; a tap unlocks
  NotEnoughNuronAfterReadyToUnlock = 3,  // covered, the price greyed
  Unlock = 4,                            // uncovered, its nodes shown
};

}  // namespace Velmora
