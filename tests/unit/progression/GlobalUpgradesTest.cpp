// The speed and earning upgrades: values, prices and texts at start and after purchases,
// the stored level, and the floor of the travel time.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "unit/body/BodyTestSupport.h"

namespace Velmora::Testing {
namespace {

// Gives the tests direct references to the two upgrades held by the progression handler, so a
// purchase made through them changes the live state. Short prints with two decimals, which shows a
// value of 1.5 that the upgrade's own text rounds to 2.
class GlobalUpgrades : public BodyScene {
 protected:
  SpeedUpgradeInfo& Speed() { return Progression().speedUpgradeInfo; }
  EarningUpgradeInfo& Earning() { return Progression().earningUpgradeInfo; }
  static std::string Short(IdleCurrency value) { return value.ToShortString(true, "#.##"); }
};

TEST_F(GlobalUpgrades, EarningPurchasePaysRaisesTheValueAndDoublesThePrice) {
  Load();  // base 1, factor 1.5, price 100, price factor 2
  EarningUpgradeInfo& e = Earning();
  EXPECT_EQ(e.currentUpgradeValueString, "1");
  EXPECT_EQ(e.currentUpgradeCostString, "100");
  ASSERT_TRUE(e.CanUpgrade());
  e.LevelUpgrade();
  // The purchase takes the price in force before it, 500 - 100 = 400, and only then does the price
  // double to 200.
  EXPECT_EQ(Stored(GameCurrencyHandler::kNuronKey), "0.4-3");
  EXPECT_EQ(Platform::Prefs::GetInt("Earninglevel"), 2);
  EXPECT_EQ(Short(e.currentUpgradeValue), "1.5");
  EXPECT_EQ(e.currentUpgradeValueString, "2");  // "#.#" below 1000 shows whole numbers
  EXPECT_EQ(e.currentUpgradeCostString, "200");
  // GetDiff tells what the next purchase would add: 1.5 x 1.5 = 2.25, less the present 1.5, is
  // 0.75.
  EXPECT_FLOAT_EQ(e.GetDiff(), 0.75f);

  // A balance equal to the price is enough to buy, so the limit is tested at 199 and at 200.
  SetNuron(IdleCurrency(199));
  EXPECT_FALSE(e.CanUpgrade());
  SetNuron(IdleCurrency(200));
  EXPECT_TRUE(e.CanUpgrade());
}

TEST_F(GlobalUpgrades, SpeedPurchaseTakesTheDeductorOffTheTravelTime) {
  Load();  // base 2 s, deductor 0.1, price 50, price factor 1.5
  SpeedUpgradeInfo& s = Speed();
  EXPECT_EQ(s.currentUpgradeValueString, "2");
  EXPECT_FLOAT_EQ(s.GetDiff(), 0.1f);
  s.LevelUpgrade();
  EXPECT_EQ(s.currentUpgradeValueString, "1.9");
  EXPECT_EQ(s.currentUpgradeCostString, "75");
  EXPECT_EQ(Platform::Prefs::GetInt("Speedlevel"), 2);
  // The first level is paid at the base price, 500 - 50 = 450. The 75 shown above is 50 x 1.5, the
  // price of the next one.
  EXPECT_EQ(GameCurrencyHandler::nuron(), IdleCurrency(450));
}

TEST_F(GlobalUpgrades, RestartAtLevelThreeMatchesTwoPurchases) {
  Load();
  SetNuron(IdleCurrency(10000));
  for (int i = 0; i < 2; ++i) {
    Speed().LevelUpgrade();
    Earning().LevelUpgrade();
  }
  // These are copies, not references, so the second Load cannot change the figures that the
  // restart is compared with. Load has to rebuild value and price from the stored level alone.
  const SpeedUpgradeInfo bought = Speed();
  const EarningUpgradeInfo boughtEarning = Earning();

  Platform::Prefs::SetInt(TutorialPrefs::kGrowthClaimKey, 1);  // keep the store
  Load();
  EXPECT_EQ(Platform::Prefs::GetInt("Speedlevel"), 3);
  EXPECT_EQ(Speed().currentUpgradeValue, bought.currentUpgradeValue);
  EXPECT_EQ(Speed().currentUpgradeCost, bought.currentUpgradeCost);
  EXPECT_EQ(Earning().currentUpgradeValue, boughtEarning.currentUpgradeValue);
  EXPECT_EQ(Earning().currentUpgradeCost, boughtEarning.currentUpgradeCost);
  EXPECT_EQ(Speed().currentUpgradeValueString, "1.8");
  EXPECT_EQ(Earning().currentUpgradeValueString, "2.25");  // after a start: "#.##"
  EXPECT_EQ(Earning().currentUpgradeCostString, "400");
}

TEST_F(GlobalUpgrades, SpeedStopsAtItsFloorSoTheTravelTimeNeverReachesZero) {
  Load();
  SpeedUpgradeInfo& s = Speed();
  SetNuron(IdleCurrency(1e30));
  int bought = 0;
  // The balance is not what ends this loop: the eighteenth purchase costs 50 x 1.5^17, about
  // 49,000. The limit of 100 ends it if the floor does not.
  while (s.CanUpgrade() && bought < 100) {
    s.LevelUpgrade();
    ++bought;
  }
  // 2 s down by 0.1 a step: the last step to 0.1 s lands a hair below it and is refused.
  EXPECT_EQ(bought, 18);
  EXPECT_EQ(s.currentUpgradeValueString, ".2");  // "#.##" writes no zero before the point
  const int level = s.currentLevel();
  const IdleCurrency balance = GameCurrencyHandler::nuron();
  {
    Platform::Log::ScopedCapture log;
    s.LevelUpgrade();  // a caller that skipped CanUpgrade gets nothing and pays nothing
    EXPECT_EQ(log.Count("floor"), 1);
  }
  EXPECT_EQ(s.currentLevel(), level);
  EXPECT_EQ(GameCurrencyHandler::nuron(), balance);
  // The lines alone do not refresh the earning figure; the cell after them does. That makes
  // UpdateCell the place where a travel time of zero would become a divisor.
  for (int i = 0; i < 3; ++i) Progression().UpdateConnectedLine();
  EXPECT_NO_THROW(Progression().UpdateCell());
  EXPECT_EQ(Progression().perSecEarningString, "30");  // 3 x 2 / 0.2 s x 1
}

TEST_F(GlobalUpgrades, StoredSpeedLevelPastTheFloorHoldsTheFloorWithOneLogLine) {
  StoreTutorialDone();
  // Level 60 stands for 59 deductions, 2 - 5.9 = -3.9 s, so the value has to stop at the floor
  // while the levels are replayed.
  Platform::Prefs::SetInt("Speedlevel", 60);
  // Capturing starts before Load because the warning about the stored level is expected while the
  // upgrades are set up.
  Platform::Log::ScopedCapture log;
  Load();
  SpeedUpgradeInfo& s = Speed();
  EXPECT_EQ(s.currentUpgradeValueString, ".2");  // "#.##" writes no zero before the point
  EXPECT_GT(static_cast<double>(s.currentUpgradeValue), 0.0);
  EXPECT_FALSE(s.CanUpgrade());
  EXPECT_EQ(log.Count("Speedlevel"), 1);
  EXPECT_EQ(Progression().perSecEarningString, "0");  // and no division by zero
}

TEST_F(GlobalUpgrades, StoredLevelNearTheIntLimitReadsAsTheTopLevelWithOneLogLine) {
  for (const char* key : {"Earninglevel", "Speedlevel"}) {
    SCOPED_TRACE(key);
    StoreTutorialDone();
    Platform::Prefs::SetInt(key, INT_MAX - 1);
    Platform::Log::ScopedCapture log;
    Load();  // a set-up step per level: bounded by the top level
    // The casts give both branches the shared base type. Without them the conditional would have
    // two different class types and would not compile.
    UpgradableInfo& info = std::string_view(key) == "Speedlevel"
                               ? static_cast<UpgradableInfo&>(Speed())
                               : static_cast<UpgradableInfo&>(Earning());
    EXPECT_EQ(info.currentLevel(), UpgradableInfo::kUncappedTopLevel);
    // The balance is about 10^99999, while an earning price of 100 x 2^9999 is only about 10^3012.
    // A refusal therefore comes from the level and not from the money.
    SetNuron(IdleCurrency(0.1, 100000));
    EXPECT_FALSE(info.CanUpgrade());
    EXPECT_EQ(log.Count(std::string(key) + " 2147483646: outside 1..10000; reading 10000"), 1);
    EXPECT_EQ(Platform::Prefs::GetInt(key), INT_MAX - 1) << "the stored level stays as it was";
    // Emptying the store keeps the first key's oversized level from being read again in the round
    // for the second key.
    Platform::Prefs::DeleteAll();
  }
}

TEST_F(GlobalUpgrades, MaxLevelIsTheTopLevelAndNoPurchaseGoesPastIt) {
  Load();
  struct Case {
    float maxLevel;
    int stored;
    int top;
    int read;
  };
  // A MaxLevel below 1 counts as no limit and gives 10000, and a huge one is cut to 10000 too. The
  // stored level is then read into the range from 1 to the top, so with a limit of 15 a stored 40
  // reads as 15 and -4 reads as 1.
  const Case cases[] = {
      {15, 40, 15, 15},   {15, 15, 15, 15},    {15, 3, 15, 3},
      {0, 40, 10000, 40}, {0.5f, 2, 10000, 2}, {1e12f, 20000, 10000, 10000},
      {15, 0, 15, 1},     {15, -4, 15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxLevel) + " " + std::to_string(c.stored));
    // A separate object with only MaxLevel set is enough, since TopLevel and currentLevel work
    // from that field and the stored level without Init.
    EarningUpgradeInfo earning;
    earning.MaxLevel = c.maxLevel;
    Platform::Prefs::SetInt("Earninglevel", c.stored);
    EXPECT_EQ(earning.TopLevel(), c.top);
    EXPECT_EQ(earning.currentLevel(), c.read);
    SetNuron(IdleCurrency(0.1, 100));
    EXPECT_EQ(earning.CanUpgrade(), c.read < c.top);
  }
}

// The warning names the design value as the file has it; zero used to print as nothing.
TEST_F(GlobalUpgrades, ABaseTravelTimeBelowTheFloorIsLoggedWithBothNumbers) {
  Load();
  SpeedUpgradeInfo& s = Speed();
  // A floor of 0.25 lies above both bases, so Init has to raise each of them and log it.
  s.minUpgradeValue = 0.25f;
  const std::pair<float, const char*> cases[] = {
      {0.0f, "baseUpgradeValue 0 is below the shortest travel time; using 0.25"},
      {0.05f, "baseUpgradeValue 0.05 is below the shortest travel time; using 0.25"},
  };
  for (const auto& [base, line] : cases) {
    s.baseUpgradeValue = base;
    // A new capture for each base keeps the count of 1 tied to the Init call below.
    Platform::Log::ScopedCapture log;
    s.Init();
    EXPECT_EQ(log.Count(line), 1) << base;
    EXPECT_FLOAT_EQ(static_cast<float>(s.currentUpgradeValue.RealValue()), 0.25f);
  }
}

TEST_F(GlobalUpgrades, ArrivingCellPaysTheEarningValue) {
  Load();
  Earning().AddNuronOnHitToEnd();
  EXPECT_EQ(GameCurrencyHandler::nuron(), IdleCurrency(501));
  EXPECT_EQ(Currency().nuronString, "501");
}

}  // namespace
}  // namespace Velmora::Testing
