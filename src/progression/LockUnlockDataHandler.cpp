#include "progression/LockUnlockDataHandler.h"

#include "platform/Prefs.h"

namespace Velmora {

int LockUnlockDataHandler::CurrentLevel() const { return Platform::Prefs::GetInt("CurrentLevel", 1); }
void LockUnlockDataHandler::SetCurrentLevel(int level) { Platform::Prefs::SetInt("CurrentLevel", level); }
IdleCurrency LockUnlockDataHandler::GetNextPartUnlockCost() const { return IdleCurrency(); }

}  // namespace Velmora
