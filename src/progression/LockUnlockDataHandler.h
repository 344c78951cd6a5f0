// The player's progression: level, unlocked-part count and the next unlock price.
#pragma once

#include "core/IdleCurrency.h"
#include "platform/scene/Component.h"

namespace Velmora {

class LockUnlockDataHandler : public Platform::Component {
  VELMORA_COMPONENT(LockUnlockDataHandler)

 public:
  int CurrentLevel() const;
  void SetCurrentLevel(int level);
  IdleCurrency GetNextPartUnlockCost() const;
};

}  // namespace Velmora
