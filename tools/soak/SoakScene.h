// What the crash soak needs to know of the game scene: the regions with their parts and
// the nodes each part carries, the level and upgrade limits, and the upgrade buttons the
// HUD offers. Read from the scene file, so the soak follows the design data.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/OrganOfBody.h"

namespace Velmora::Soak {

struct SoakRegion {
  OrganOfBody organ = OrganOfBody::None;
  bool openFromStart = false;           // no DNA price and no level to reach
  std::map<int, std::vector<int>> nodesOfPart;  // part id -> node ids
};

struct SoakScene {
  std::vector<SoakRegion> regions;
  int topPlayerLevel = 1;     // the highest level the threshold list allows
  int topSpeedLevel = 1;      // the upgrade lists' top levels
  int topEarningLevel = 1;
  std::vector<std::string> upgradeButtons;  // ui paths under the canvas
  // Where the level-up popup's OK button sits on the game's default screen (pixels from
  // the bottom-left), when the scene has the popup. A script may name only interface that is
  // up when its time comes, so the popup is closed by a tap on that spot.
  bool hasLevelUpOk = false;
  float levelUpOkX = 0, levelUpOkY = 0;
  static constexpr int kWindowWidth = 540, kWindowHeight = 960;

  const SoakRegion* Region(OrganOfBody organ) const;
};

// Throws std::runtime_error naming the file and what is missing.
SoakScene LoadSoakScene(const std::filesystem::path& sceneFile);

}  // namespace Velmora::Soak
