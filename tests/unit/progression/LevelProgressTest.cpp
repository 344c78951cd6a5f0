// Level, level progress and level-up with the fixture's thresholds [10, 30, 60], the top
// of the list, the stored counters, the unlock price and the per-second earning.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Analytics.h"
#include "platform/Log.h"
#include "unit/body/BodyTestSupport.h"

namespace Velmora::Testing {
namespace {

// Cells sends the cells one by one through UpdateCell, as in play, because any of them may
// complete a level. Bar joins the two texts of the progress bar: cells since the last level-up,
// and cells needed from there to the next.
class LevelProgress : public BodyScene {
 protected:
  void Cells(int count) {
    for (int i = 0; i < count; ++i) Progression().UpdateCell();
  }
  std::string Bar() { return Progression().str1 + "/" + Progression().str2; }
};

TEST_F(LevelProgress, TenthCellCompletesLevelOneAndTheBarStartsOver) {
  Load();
  int popups = 0;
  LockUnlockDataHandler::onLevelUp.Add([&] { ++popups; });
  Platform::Analytics::ScopedRecorder events;
  LockUnlockDataHandler& p = Progression();
  EXPECT_EQ(p.levelUpText, "等级. 1");
  EXPECT_EQ(Bar(), "0/10");

  Cells(9);
  EXPECT_EQ(Bar(), "9/10");
  EXPECT_FLOAT_EQ(p.levelProgressFill, 0.9f);
  EXPECT_EQ(popups, 0);

  Cells(1);
  EXPECT_EQ(events.Events(), std::vector<std::string>{"game_play:level_up:1"});
  EXPECT_EQ(p.CurrentLevel(), 2);
  EXPECT_EQ(p.levelUpText, "等级. 2");
  EXPECT_EQ(p.lastLevelUpCells, 10);
  EXPECT_EQ(p.cellToLevelUp, 30);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(Bar(), "10/10");  // refreshed before the level-up: full until the next cell

  Cells(1);
  // The thresholds are running totals, while the bar counts within a level: 11 - 10 = 1 cell done
  // out of 30 - 10 = 20, a fill of 0.05.
  EXPECT_EQ(Bar(), "1/20");
  EXPECT_FLOAT_EQ(p.levelProgressFill, 0.05f);
}

// Three thresholds allow two levels, so passing 30 and 60 raises nothing. At 100 cells the bar
// would read 90/20, and both text and fill have to stay at full instead.
TEST_F(LevelProgress, LevelStopsOneShortOfTheListWithoutFurtherLevelUps) {
  Load();
  int popups = 0;
  LockUnlockDataHandler::onLevelUp.Add([&] { ++popups; });
  Platform::Analytics::ScopedRecorder events;
  Cells(100);
  LockUnlockDataHandler& p = Progression();
  EXPECT_EQ(p.CurrentLevel(), 2);
  EXPECT_EQ(events.Events(), std::vector<std::string>{"game_play:level_up:1"});
  EXPECT_EQ(popups, 1);
  EXPECT_TRUE(std::isfinite(p.levelProgressFill));
  EXPECT_FLOAT_EQ(p.levelProgressFill, 1.0f);
  EXPECT_EQ(Bar(), "20/20");

  // This step could otherwise store a level with no threshold left above it, so it has to respect
  // the same top as UpdateCell.
  p.INcreaselevel();  // the debug step holds at the top too
  EXPECT_EQ(Platform::Prefs::GetInt(LockUnlockDataHandler::kCurrentLevelKey), 2);
  EXPECT_EQ(p.levelUpText, "等级. 2");
}

TEST_F(LevelProgress, RestartDerivesThresholdsFromTheStoredLevelAlone) {
  struct Case {
    int stored;
    int level;
    int cellToLevelUp;
    int lastLevelUpCells;
    int logLines;
  };
  // The level picks two neighbours in the list: level 2 needs 30 cells and began at 10, and level
  // 1 began at 0. A stored 7 is lowered to 2 and -3 is raised to 1, with one log line each; valid
  // levels log nothing.
  const Case cases[] = {{1, 1, 10, 0, 0}, {2, 2, 30, 10, 0}, {7, 2, 30, 10, 1}, {-3, 1, 10, 0, 1}};
  for (const Case& c : cases) {
    StoreTutorialDone();
    Platform::Prefs::SetInt(LockUnlockDataHandler::kCurrentLevelKey, c.stored);
    Platform::Log::ScopedCapture log;
    Load();
    LockUnlockDataHandler& p = Progression();
    EXPECT_EQ(p.CurrentLevel(), c.level) << c.stored;
    EXPECT_EQ(p.cellToLevelUp, c.cellToLevelUp) << c.stored;
    EXPECT_EQ(p.lastLevelUpCells, c.lastLevelUpCells) << c.stored;
    EXPECT_EQ(log.Count("CurrentLevel"), c.logLines) << c.stored;
    Platform::Prefs::DeleteAll();
  }
}

TEST_F(LevelProgress, CountersAreStoredAtExponentZero) {
  Load();
  Cells(1234);
  // The text is the plain count with exponent 0. A balance of this size would be stored in the
  // mantissa form, as "0.1234-4".
  EXPECT_EQ(Stored(LockUnlockDataHandler::kTotalCellsKey), "1234-0");
  for (int i = 0; i < 3; ++i) Progression().UpdateConnectedLine();
  EXPECT_EQ(Stored(LockUnlockDataHandler::kTotalLinesKey), "3-0");
  Progression().UpdateNumberOfUnlockPart();
  EXPECT_EQ(Platform::Prefs::GetInt(LockUnlockDataHandler::kTotalUnlockPartKey), 1);
}

TEST_F(LevelProgress, UnlockPriceGrowsByTheMultiplierPerUnlockedPart) {
  Load();
  // The price is 100 x 1.5^n for n unlocked parts: 100 x 3.375 = 337.5 for the fourth entry.
  const char* prices[] = {"100", "150", "225", "337.5"};
  for (int unlocked = 0; unlocked < 4; ++unlocked) {
    Progression().SetTotalUnlockPart(unlocked);
    IdleCurrency price = Progression().GetNextPartUnlockCost();
    EXPECT_EQ(price.ToShortString(true, "#.##"), prices[unlocked]);
    // The game object and the progression handler both offer this price, and the two must agree.
    EXPECT_EQ(Game().GetNextUnlockCost(), price);
  }
}

TEST_F(LevelProgress, PerSecondEarningFollowsLinesSpeedAndEarningAtTheNextCell) {
  Load();
  LockUnlockDataHandler& p = Progression();
  EXPECT_EQ(p.perSecEarningString, "0");  // no line
  for (int i = 0; i < 3; ++i) p.UpdateConnectedLine();
  EXPECT_EQ(p.perSecEarningString, "0");  // recomputed at the next cell only
  Cells(1);
  EXPECT_EQ(p.perSecEarningString, "3");  // 3 lines x 2 / 2 s x 1
  // Both purchases below are paid from this balance, 100 for earning and 50 for speed.
  SetNuron(IdleCurrency(1000));
  p.earningUpgradeInfo.LevelUpgrade();  // 1.5 a cell
  p.speedUpgradeInfo.LevelUpgrade();    // 1.9 s
  Cells(1);
  EXPECT_EQ(p.perSecEarningString, "5");  // 4.74, shown whole below 1000
  EXPECT_NEAR(static_cast<double>(p.perSecEarning), 3 * 2 / 1.9 * 1.5, 1e-6);
}

// Launches keep the last figure while its inputs stand still: any one of them moving on
// its own must still show at the next cell.
TEST_F(LevelProgress, PerSecondEarningFollowsEachInputAloneAtTheNextCell) {
  struct Case {
    const char* change;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    // One that captured a local would not compile here.
    void (*apply)(LockUnlockDataHandler&);
    double expected;
  };
  // Each change moves one factor of lines x 2 / seconds x earning. From 3 x 2 / 2 x 1 = 3 they
  // lead to 4, about 3.16 and 4.5, so an input that is not noticed leaves the figure at 3.
  const Case cases[] = {
      {"one more line", [](LockUnlockDataHandler& p) { p.UpdateConnectedLine(); }, 4 * 2 / 2.0},
      {"speed bought", [](LockUnlockDataHandler& p) { p.speedUpgradeInfo.LevelUpgrade(); },
       3 * 2 / 1.9},
      {"earning bought", [](LockUnlockDataHandler& p) { p.earningUpgradeInfo.LevelUpgrade(); },
       3 * 2 / 2.0 * 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Load();
    LockUnlockDataHandler& p = Progression();
    for (int i = 0; i < 3; ++i) p.UpdateConnectedLine();
    // The second cell arrives with unchanged inputs, so a kept figure is already in use when the
    // change comes.
    Cells(2);
    // Checking the starting figure in every round would reveal a line or purchase left over from
    // the round before.
    EXPECT_EQ(p.perSecEarningString, "3");
    SetNuron(IdleCurrency(1000));
    c.apply(p);
    Cells(1);
    EXPECT_NEAR(static_cast<double>(p.perSecEarning), c.expected, 1e-6);
    Cells(1);  // unchanged inputs keep the figure
    EXPECT_NEAR(static_cast<double>(p.perSecEarning), c.expected, 1e-6);
  }
}

}  // namespace
}  // namespace Velmora::Testing
