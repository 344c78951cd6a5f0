/*
 * Reads the game's scene JSON and boils it down to the facts the soak plays and checks against.
 * LoadSoakScene walks the top-level objects once, taking limits, interface targets and regions
 * from the objects that hold them. The small readers at the top give an empty list, an empty name
 * or null when something is absent, so the walk needs few checks of its own. Limits and regions
 * are required, and their absence is raised as an error after the walk.
 */
#include "SoakScene.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "progression/GlobalUpgrades.h"

namespace Velmora::Soak {
namespace {

using nlohmann::json;

// Members read only where present and of the expected type.
const json& Children(const json& object) {
  // A static empty array, so the returned reference stays valid after the call and callers can
  // loop over it without a test.
  static const json kNone = json::array();
  auto it = object.is_object() ? object.find("children") : object.end();
  return object.is_object() && it != object.end() && it->is_array() ? *it : kNone;
}

const json& Components(const json& object) {
  static const json kNone = json::array();
  auto it = object.is_object() ? object.find("components") : object.end();
  return object.is_object() && it != object.end() && it->is_array() ? *it : kNone;
}

std::string NameOf(const json& object) {
  auto it = object.is_object() ? object.find("name") : object.end();
  return object.is_object() && it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

const json* Component(const json& object, const std::string& type) {
  for (const json& c : Components(object)) {
    if (c.is_object() && c.value("type", "") == type) return &c;
  }
  return nullptr;
}

const json* Child(const json& object, const std::string& name) {
  for (const json& c : Children(object)) {
    if (NameOf(c) == name) return &c;
  }
  return nullptr;
}

// A MaxLevel that is absent or below 1 means no cap of its own, so the shared uncapped top is
// used. Fractions are cut off, 25.7 giving 25.
int TopUpgradeLevel(const json& info) {
  const double maxLevel = info.value("MaxLevel", 0.0);
  return maxLevel >= 1 ? static_cast<int>(maxLevel) : UpgradableInfo::kUncappedTopLevel;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Buttons under the canvas whose path says they buy the speed or the earning upgrade.
void CollectUpgradeButtons(const json& object, const std::string& path,
                           std::vector<std::string>& out) {
  for (const json& child : Children(object)) {
    const std::string name = NameOf(child);
    const std::string childPath = path.empty() ? name : path + "/" + name;
    const std::string lower = Lower(childPath);
    // The whole path is searched, not just the button's name, so a plain button under a parent
    // called SpeedPanel is taken too.
    if (Component(child, "Button") &&
        (lower.find("speed") != std::string::npos || lower.find("earning") != std::string::npos)) {
      out.push_back(childPath);
    }
    CollectUpgradeButtons(child, childPath, out);
  }
}

// Parts and their node groups are named by the part's id.
int PartId(const json& object, const std::filesystem::path& sceneFile) {
  try {
    return std::stoi(NameOf(object));
  } catch (const std::exception&) {
    throw std::runtime_error(sceneFile.string() + ": a part or node group named \"" +
                             NameOf(object) + "\", not by its id");
  }
}

// The OK button of the level-up popup, by the anchored positions along its path; the
// popup's levels are centred or stretched over their parent, as the scene lays them out.
void FindLevelUpOk(const json& canvas, SoakScene& out) {
  const json* reference = nullptr;
  if (const json* c = Component(canvas, "Canvas")) reference = &(*c)["referenceResolution"];
  if (!reference || !reference->is_array() || reference->size() != 2) return;
  // Canvas units become window pixels by width alone: a reference width of 1080 gives 0.5, and a
  // button at (0, -200) from the centre lands on x 270, y 480 - 100 = 380.
  const float scale = SoakScene::kWindowWidth / (*reference)[0].get<float>();
  // A lambda cannot name itself, so it gets itself as the first argument to recurse. Returning
  // true stops the whole search at the first match.
  auto search = [&](auto& self, const json& object, float x, float y, bool inPopup) -> bool {
    for (const json& child : Children(object)) {
      float cx = x, cy = y;
      if (const json* rect = Component(child, "RectTransform")) {
        const json position = rect->value("anchoredPosition", json::array({0, 0}));
        cx += position[0].get<float>();
        cy += position[1].get<float>();
      }
      // Once inside the popup the flag stays set for everything below, which keeps an OkButton
      // elsewhere on the canvas from being picked.
      const bool popup = inPopup || Component(child, "LevelUpInfoPopup");
      if (popup && NameOf(child) == "OkButton" && Component(child, "Button")) {
        out.hasLevelUpOk = true;
        out.levelUpOkX = SoakScene::kWindowWidth / 2.0f + cx * scale;
        out.levelUpOkY = SoakScene::kWindowHeight / 2.0f + cy * scale;
        return true;
      }
      if (self(self, child, cx, cy, popup)) return true;
    }
    return false;
  };
  search(search, canvas, 0, 0, false);
}

}  // namespace

// The pointer leads into regions, so it holds only while that vector is left unchanged; null means
// the scene has no such region.
const SoakRegion* SoakScene::Region(OrganOfBody organ) const {
  for (const SoakRegion& r : regions) {
    if (r.organ == organ) return &r;
  }
  return nullptr;
}

SoakScene LoadSoakScene(const std::filesystem::path& sceneFile) {
  std::ifstream in(sceneFile);
  if (!in) throw std::runtime_error(sceneFile.string() + ": cannot be read");
  // With exceptions off, bad JSON comes back as a discarded value, so broken text and a missing
  // objects list end in the same error.
  const json scene = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (scene.is_discarded() || !scene.contains("objects")) {
    throw std::runtime_error(sceneFile.string() + ": not a scene file");
  }
  SoakScene out;
  bool haveLevels = false;
  for (const json& object : scene["objects"]) {
    const std::string name = NameOf(object);
    if (const json* levels = Component(object, "LockUnlockDataHandler")) {
      haveLevels = true;
      const auto thresholds = levels->value("listOfNumberOfCellTolevelUp", json::array());
      // The size is cast before the subtraction, so an empty list gives -1 and then 1 through max;
      // 20 thresholds give a top level of 19.
      out.topPlayerLevel = std::max(1, static_cast<int>(thresholds.size()) - 1);
      out.topSpeedLevel = TopUpgradeLevel(levels->value("speedUpgradeInfo", json::object()));
      out.topEarningLevel = TopUpgradeLevel(levels->value("earningUpgradeInfo", json::object()));
    }
    if (name == "Canvas") {
      CollectUpgradeButtons(object, "", out.upgradeButtons);
      FindLevelUpOk(object, out);
    }
    if (name != "Body") continue;
    for (const json& regionObject : Children(object)) {
      SoakRegion region;
      for (OrganOfBody organ : kControllerOrder) {
        if (OrganName(organ) == NameOf(regionObject)) region.organ = organ;
      }
      if (region.organ == OrganOfBody::None) continue;
      for (const json& c : Components(regionObject)) {
        // An absent level counts as 1, so a cost of 0 alone opens the region. Without a cost
        // member the region stays locked.
        if (c.contains("organUnlockCost_DNA")) {
          region.openFromStart = c.value("organUnlockCost_DNA", 0) == 0 &&
                                 c.value("levelNumberToUnlock", 1) <= 1;
        }
      }
      const json* nodes = Child(regionObject, "Nodes");
      // Without a Nodes child this loops over nothing: Children returns its static list for a null
      // value, so the reference outlives the temporary.
      for (const json& part : nodes ? Children(*nodes) : Children(json())) {
        std::vector<int>& ids = region.nodesOfPart[PartId(part, sceneFile)];
        for (const json& node : Children(part)) {
          if (const json* n = Component(node, "Node")) ids.push_back(n->value("uniqueId", 0));
        }
      }
      if (const json* parts = Child(regionObject, "Parts")) {
        for (const json& part : Children(*parts)) {
          region.nodesOfPart[PartId(part, sceneFile)];  // a part without nodes
        }
      }
      out.regions.push_back(std::move(region));
    }
  }
  // Without this component the tops would stay at 1 and a store with higher levels would fail its
  // check later, so loading stops here.
  if (!haveLevels) throw std::runtime_error(sceneFile.string() + ": no LockUnlockDataHandler");
  if (out.regions.empty()) throw std::runtime_error(sceneFile.string() + ": no regions under Body");
  return out;
}

}  // namespace Velmora::Soak
