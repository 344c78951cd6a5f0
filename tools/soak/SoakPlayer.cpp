/*
 * Turns the scene's layout and the saved store into a timed list of touch commands, one per line.
 * Regions are first sorted into open and locked ones, and the parts of open regions into bought
 * and locked ones. Locked regions get one tap apiece, then random touches on open regions fill the
 * time left. The random choices all draw on the caller's generator.
 */
#include "SoakPlayer.h"

#include <sstream>
#include <vector>

namespace Velmora::Soak {
namespace {

constexpr double kSceneUpAt = 1.6;   // the loader hands over about 1.2 s after launch
constexpr double kStep = 0.3;  // game seconds between two touches; a drag takes 0.2

struct Open {
  const SoakRegion* region;
  std::vector<int> nodes;       // of parts bought when the run starts
  std::vector<int> lockedParts;
};

// Without a store only regions open from the start count. Otherwise the unlock row must be an
// integer equal to 1.
bool RegionOpen(const SoakRegion& region, const StoreRows* store) {
  if (region.openFromStart) return true;
  if (!store) return false;
  auto it = store->rows.find(std::string(OrganName(region.organ)) + "Unlock");
  return it != store->rows.end() && it->second.isInt && it->second.intValue == 1;
}

}  // namespace

std::string MakePlayerScript(const SoakScene& scene, const StoreRows* store, double seconds,
                             std::mt19937& random) {
  const Counters counters = store ? ReadCounters(*store) : Counters{};
  std::vector<Open> open;
  std::vector<const SoakRegion*> locked;
  for (const SoakRegion& region : scene.regions) {
    if (!RegionOpen(region, store)) {
      locked.push_back(&region);
      continue;
    }
    Open o{&region, {}, {}};
    for (const auto& [part, nodes] : region.nodesOfPart) {
      // Part 0 of a region open from the start counts as bought even when the store does not list
      // it.
      const bool bought = counters.partsBought.count({static_cast<int>(region.organ), part}) ||
                          (region.openFromStart && part == 0);
      if (bought) {
        o.nodes.insert(o.nodes.end(), nodes.begin(), nodes.end());
      } else {
        o.lockedParts.push_back(part);
      }
    }
    open.push_back(std::move(o));
  }

  std::ostringstream script;
  script << "# soak player\n";
  // The bounds are inclusive and size() - 1 wraps round at zero, so the list must not be empty.
  auto pick = [&](auto& list) -> decltype(list[0]) {
    return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
  };
  std::uniform_real_distribution<double> chance(0, 1);
  double t = kSceneUpAt;
  int touches = 0;
  // Each locked region is tried once: once bought, its display is gone.
  for (const SoakRegion* region : locked) {
    script << "at " << t << " tap region " << OrganName(region->organ) << "\n";
    t += kStep;
  }
  for (; t < kSceneUpAt + seconds; t += kStep) {
    const Open& o = pick(open);
    // A roll whose list is empty falls through to the next test: 0.1 with no locked parts becomes
    // an upgrade tap. If nothing fits, the step passes without a touch.
    const double roll = chance(random);
    std::ostringstream command;
    // The count goes up only when the popup exists; each tenth touch then goes to its OK spot.
    if (scene.hasLevelUpOk && ++touches % 10 == 0) {
      command << "tap screen " << scene.levelUpOkX << " " << scene.levelUpOkY;
    } else if (roll < 0.2 && !o.lockedParts.empty()) {
      command << "tap part " << OrganName(o.region->organ) << " " << pick(o.lockedParts);
    } else if (roll < 0.3 && !scene.upgradeButtons.empty()) {
      command << "tap ui " << pick(scene.upgradeButtons);
    } else if (roll < 0.35 && !o.nodes.empty()) {
      command << "tap node " << OrganName(o.region->organ) << " " << pick(o.nodes);
    } else if (o.nodes.size() >= 2) {
      // At least two nodes are needed here, since with one the redraw below would never end.
      const int from = pick(o.nodes);
      int to = pick(o.nodes);
      while (to == from) to = pick(o.nodes);
      command << "drag node " << OrganName(o.region->organ) << " " << from << " node "
              << OrganName(o.region->organ) << " " << to << " over 0.2";
    }
    if (!command.str().empty()) script << "at " << t << " " << command.str() << "\n";
  }
  return script.str();
}

}  // namespace Velmora::Soak
