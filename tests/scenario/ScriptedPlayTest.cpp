// Whole games played by a touch script through the real executable, headless, each
// checked by what it left in the saved store: a drag over nodes on its way, a body part
// bought by a tap on its picture, a region bought for DNA by a tap on its locked display.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "SavedGame.h"
#include "core/IdleCurrency.h"
#include "platform/Math.h"

using namespace Velmora;
using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

// Head node id -> world position, summed along the scene's transforms (the body carries
// no rotation or scale).
std::map<int, Platform::Vec3> HeadNodePositions() {
  std::ifstream in(fs::path(VELMORA_TEST_ASSETS) / "scenes" / "GamePlay.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::map<int, Platform::Vec3> nodes;
  auto walk = [&](auto& self, const nlohmann::json& object, Platform::Vec3 at,
                  bool inHead) -> void {
    if (object.contains("transform") && object["transform"].contains("position")) {
      const auto& p = object["transform"]["position"];
      at = at + Platform::Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    for (const auto& c : object.value("components", nlohmann::json::array())) {
      if (c["type"] == "HeadDataHandler") inHead = true;
      if (c["type"] == "Node" && inHead) nodes[c["uniqueId"].get<int>()] = at;
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) {
      self(self, child, at, inHead);
    }
  };
  for (const auto& object : scene["objects"]) walk(walk, object, Platform::Vec3(0, 0, 0), false);
  return nodes;
}

// The first value of `field` among the components of type `type` in the game scene.
nlohmann::json SceneField(const std::string& type, const std::string& field) {
  std::ifstream in(fs::path(VELMORA_TEST_ASSETS) / "scenes" / "GamePlay.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  nlohmann::json found;
  auto walk = [&](auto& self, const nlohmann::json& object) -> void {
    for (const auto& c : object.value("components", nlohmann::json::array())) {
      if (found.is_null() && c["type"] == type && c.contains(field)) found = c[field];
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) self(self, child);
  };
  for (const auto& object : scene["objects"]) walk(walk, object);
  return found;
}

class ScriptedPlay : public ::testing::Test {
 protected:
  fs::path Data() const { return game_.Data(); }
  StoreSnapshot Saved() const { return game_.Saved(); }
  void Play(const std::string& script, double seconds) const { game_.Play(script, seconds); }
  void Seed(const std::map<std::string, int>& ints,
            const std::map<std::string, std::string>& texts) const {
    game_.Seed(ints, texts);
  }

  ScratchDir scratch_;
  SavedGame game_{scratch_};
};

double Nuron(const StoreSnapshot& s) {
  IdleCurrency value;
  EXPECT_TRUE(IdleCurrency::ParseStoredForm(s.at("nuron_currency"), value))
      << s.at("nuron_currency");
  return value.RealValue();
}

const nlohmann::json* Entry(const nlohmann::json& record, const char* list, int partner) {
  for (const auto& e : record[list]) {
    if (e["uniqueId"] == partner) return &e;
  }
  return nullptr;
}

}  // namespace

TEST_F(ScriptedPlay, ADragOverTwoNodesConnectsEachPairOnTheWayAndCellsFlowBothWays) {
  Seed({}, {{"HeadUnlockPart", "0,1,2"}});
  const double balance = Nuron(Saved());
  // After the opening zoom; quit before the first cell can arrive, so the balance moves
  // only by the price.
  Play("at 4 drag node Head 4 node Head 9 over 1\nat 6 quit\n", 30);
  StoreSnapshot saved = Saved();

  const std::map<int, Platform::Vec3> at = HeadNodePositions();
  const int perUnit = SceneField("HeadDataHandler", "connectionCostPerUnit").get<int>();
  const int chain[] = {4, 1, 8, 9};
  float price = 0;
  for (int i = 0; i + 1 < 4; ++i) {
    price += Platform::Vec3::Distance(at.at(chain[i]), at.at(chain[i + 1])) *
             static_cast<float>(perUnit);
  }
  EXPECT_NEAR(balance - Nuron(saved), price, price * 1e-5);
  EXPECT_EQ(saved["totalLineConnected"], "3-0");

  auto record = [&](int id) { return nlohmann::json::parse(saved["nodedata_Head_" + std::to_string(id)]); };
  for (int i = 0; i + 1 < 4; ++i) {
    const int from = chain[i], to = chain[i + 1];
    const nlohmann::json a = record(from), b = record(to);
    const nlohmann::json* primary = Entry(a, "listOfPrimaryUniqueIds", to);
    const nlohmann::json* secondary = Entry(b, "listOfSecondaryUniqueIds", from);
    ASSERT_TRUE(primary && secondary) << from << "-" << to;
    EXPECT_EQ((*primary)["timeRef"], (*secondary)["timeRef"]) << from << "-" << to;
    EXPECT_FALSE(Entry(a, "listOfSecondaryUniqueIds", to)) << from << "-" << to;
  }
  // Exactly those three: the ends are not joined and nothing else is.
  EXPECT_EQ(record(4)["listOfPrimaryUniqueIds"].size(), 1u);
  EXPECT_EQ(record(4)["listOfSecondaryUniqueIds"].size(), 0u);
  EXPECT_EQ(record(9)["listOfPrimaryUniqueIds"].size(), 0u);
  EXPECT_EQ(record(9)["listOfSecondaryUniqueIds"].size(), 1u);
  for (int mid : {1, 8}) {
    EXPECT_EQ(record(mid)["listOfPrimaryUniqueIds"].size(), 1u) << mid;
    EXPECT_EQ(record(mid)["listOfSecondaryUniqueIds"].size(), 1u) << mid;
  }

  // The player comes back: the network is rebuilt and cells run both ways.
  Play("", 8);
  saved = Saved();
  IdleCurrency cells;
  ASSERT_TRUE(IdleCurrency::ParseStoredForm(saved["totalCellsGenerated"], cells))
      << saved["totalCellsGenerated"];
  EXPECT_GT(cells.RealValue(), 0);
  for (int id : chain) {
    EXPECT_GT(record(id)["numberOfCellHit_ToThisNode"].get<double>(), 0) << "node " << id;
  }
}

TEST_F(ScriptedPlay, ATapOnAReadyPartBuysItAndChangesOnlyItsOwnKeys) {
  Seed({}, {});
  const StoreSnapshot before = Saved();
  Play("at 3 tap part Head 1\nat 3.5 quit\n", 30);
  const StoreSnapshot after = Saved();
  StoreSnapshot changes = Changes(before, after);

  // The first part bought costs the design's first price (mantissa, exponent).
  const nlohmann::json first = SceneField("LockUnlockDataHandler", "baseUnlockCost")[0];
  const auto& cost = first["firstPartUnlockCost"];
  IdleCurrency was, price;
  ASSERT_TRUE(IdleCurrency::ParseStoredForm(before.at("nuron_currency"), was));
  ASSERT_TRUE(IdleCurrency::ParseStoredForm(
      cost[0].dump() + "-" + cost[1].dump(), price));
  EXPECT_EQ(changes["nuron_currency"], IdleCurrency::StoredForm(was - price));
  const std::string last = changes["LastUnlockPartData"];
  EXPECT_EQ(last.rfind(R"({"organType":1,"partId":1)", 0), 0u) << last;
  changes.erase("nuron_currency");
  changes.erase("LastUnlockPartData");
  changes.erase("currentfact");  // the fact display moves on at every launch
  EXPECT_EQ(changes, (StoreSnapshot{{"HeadUnlockPart", "0,1"}, {"OverAllUnlockedPart", "1"}}));
}

TEST_F(ScriptedPlay, ATapOnALockedRegionsDisplayBuysItForDna) {
  struct Case {
    int level;
    int dna;
    std::string unlocked;  // TorsoUnlock afterwards, "" when never written
    std::string dnaAfter;
  };
  // The torso asks level 5 and 2 DNA.
  const Case cases[] = {{5, 3, "1", "1"}, {4, 3, "", "3"}, {5, 1, "", "1"}};
  for (const Case& c : cases) {
    fs::remove_all(Data());
    Seed({{"CurrentLevel", c.level}, {"dna_currency", c.dna}}, {});
    const StoreSnapshot before = Saved();
    Play("at 3 tap region Torso\nat 3.5 quit\n", 30);
    const StoreSnapshot after = Saved();
    const std::string label = "level " + std::to_string(c.level) + ", dna " + std::to_string(c.dna);
    EXPECT_EQ(after.count("TorsoUnlock") ? after.at("TorsoUnlock") : "", c.unlocked) << label;
    EXPECT_EQ(after.at("dna_currency"), c.dnaAfter) << label;
    if (c.unlocked.empty()) {
      StoreSnapshot changes = Changes(before, after);
      changes.erase("currentfact");  // the fact display moves on at every launch
      EXPECT_TRUE(changes.empty()) << label;
    }
  }
  // Once open the display is gone: a tap on it names the line and stops the run.
  RunResult r = game_.Run("at 3 tap region Head\n", 5);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(":1: region Head does not exist"), std::string::npos) << r.err;
}

TEST_F(ScriptedPlay, TapsOnTheHudBuyBothUpgradesAndANodeUpgradeThroughTheFinger) {
  Seed({}, {{"nuron_currency", IdleCurrency::StoredForm(IdleCurrency(10000))}});
  Play("at 2 tap ui BottomHUD/SpeedButtonRoot/Button\n"
       "at 2.5 tap ui BottomHUD/EarningButtonRoot/Button\n"
       "at 3 tap node Head 3\n"
       "at 3.5 tap ui NodeUpgrade/Popup/Bg\n"
       "at 4.5 quit\n",
       30);
  StoreSnapshot saved = Saved();
  EXPECT_EQ(saved["Speedlevel"], "2");
  EXPECT_EQ(saved["Earninglevel"], "2");
  EXPECT_EQ(saved["HeadNodeUpgradeLevel"], "1");
  EXPECT_EQ(nlohmann::json::parse(saved["nodedata_Head_3"])["currentUpgradeLevel"], 1);
  const double speedPrice = SceneField("LockUnlockDataHandler", "speedUpgradeInfo")["baseUpgradeCost"];
  const double earningPrice =
      SceneField("LockUnlockDataHandler", "earningUpgradeInfo")["baseUpgradeCost"];
  const nlohmann::json nodePrice = SceneField("HeadDataHandler", "node_firstUpgradeCost");
  const double node = nodePrice[0].get<double>() * std::pow(10.0, nodePrice[1].get<int>());
  // Cells may have paid in on the way: the balance is at least what is left after the three.
  EXPECT_GE(Nuron(saved), 10000 - speedPrice - earningPrice - node - 1e-6);
  EXPECT_LT(Nuron(saved), 10000 - speedPrice - earningPrice - node + 100);
}
