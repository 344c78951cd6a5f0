// The real game scene with one design value spoiled: the start is refused with the file
// and the field named, never an abort or a game built on infinity or a negative price.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "unit/platform/TempFolder.h"

namespace Velmora::App {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Replaces the first value under `key`, depth first, in file order; false when none.
bool ReplaceFirst(json& node, const std::string& key, const json& value) {
  if (node.is_object()) {
    for (auto& [name, child] : node.items()) {
      if (name == key) {
        child = value;
        return true;
      }
      if (ReplaceFirst(child, key, value)) return true;
    }
  } else if (node.is_array()) {
    for (json& child : node) {
      if (ReplaceFirst(child, key, value)) return true;
    }
  }
  return false;
}

class DamagedGameScene : public ::testing::Test {
 protected:
  DamagedGameScene() {
    fs::copy(VELMORA_TEST_ASSETS, assets_.path(), fs::copy_options::recursive);
    std::ifstream in(assets_ / "scenes" / "GamePlay.json");
    original_ = json::parse(in, nullptr, true, /*ignore_comments=*/true);
  }

  // Starts the game scene from a copy of the assets with `key`'s first value replaced.
  void Start(const std::string& key, const json& value, std::string& error, int& code) {
    json scene = original_;
    ASSERT_TRUE(ReplaceFirst(scene, key, value)) << key;
    std::ofstream(assets_ / "scenes" / "GamePlay.json") << scene.dump(1);
    SessionConfig config;
    config.assetsRoot = assets_.path();
    config.firstScene = "GamePlay";
    config.skipTutorial = true;
    code = kExitOk;
    auto session = GameSession::Start(config, error, code);
    EXPECT_FALSE(session) << key << " = " << value.dump() << " was accepted";
  }

 private:
  Platform::Testing::TempFolder assets_;
  json original_;
};

TEST_F(DamagedGameScene, OutOfRangeAndNegativeDesignValuesFailTheStartNamingTheField) {
  struct Case {
    const char* key;
    json value;
    const char* message;
  };
  const Case cases[] = {
      {"firstPartUnlockCost", json::array({0.15, 2147483647}),
       "LockUnlockDataHandler.baseUnlockCost[0].firstPartUnlockCost: an amount must be at most"},
      {"firstPartUnlockCost", json::array({1e300, 300}), "firstPartUnlockCost: an amount must be"},
      {"node_firstUpgradeCost", json::array({-0.5, 2}),
       "node_firstUpgradeCost: an amount must not be negative"},
      {"firstPartUnlockCost", json::array({0.15, 2147483648LL}),
       "firstPartUnlockCost: an amount must be at most"},
      {"multiplier", -1.35, "baseUnlockCost[0].multiplier: must not be negative, got -1.35"},
      {"upgradeCostMultiplier", -1.55,
       "LockUnlockDataHandler.speedUpgradeInfo.upgradeCostMultiplier: must not be negative"},
      {"upgradeCostMultiplier", 3.5e38, "upgradeCostMultiplier: expected a number within the float"},
      {"listOfNumberOfCellTolevelUp", json::array({60, -480}),
       "listOfNumberOfCellTolevelUp[1]: must not be negative, got -480"},
      {"timeToTravel", -2, "timeToTravel: must not be negative"},
      {"leveltoUnlockThisPart", -1, "BodyPart.leveltoUnlockThisPart: must not be negative"},
  };
  for (const Case& c : cases) {
    std::string error;
    int code = kExitOk;
    Start(c.key, c.value, error, code);
    EXPECT_EQ(code, kExitAssets) << c.key;
    EXPECT_EQ(error.rfind("scenes/GamePlay.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace Velmora::App
