// The soak's scripted player: a touch script that keeps playing for a long while —
// lines between the nodes of bought parts, taps on parts still locked, taps on nodes and
// on the HUD's upgrade buttons, a tap where the level-up popup closes, one try at each
// locked region. Only targets that exist for the whole run are named (a target missing
// when its time comes stops the game), so the script is made for the store the run
// starts from.
#pragma once

#include <random>
#include <string>

#include "SoakScene.h"
#include "StoreCheck.h"

namespace Velmora::Soak {

// `seconds` of game time of commands, from when the game scene is up.
std::string MakePlayerScript(const SoakScene& scene, const StoreRows* store, double seconds,
                             std::mt19937& random);

}  // namespace Velmora::Soak
