// Game tests start and end as a new game would: engine services and the game's statics as at
// launch. As a base of a fixture, it runs before the fixture's members are made (so a store
// a member installs stays installed) and after they are gone.
#pragma once

#include "app/ResetAll.h"

namespace Velmora::Testing {

struct FreshGame {
  FreshGame() { App::ResetAll(); }
  ~FreshGame() { App::ResetAll(); }
  FreshGame(const FreshGame&) = delete;
  FreshGame& operator=(const FreshGame&) = delete;
};

}  // namespace Velmora::Testing
