// The two balances: first launch, stored forms after updates, the clamp at zero, and the
// start of the tap-on-node tutorial.
#include <gtest/gtest.h>

#include <climits>

#include "platform/Log.h"
#include "unit/body/BodyTestSupport.h"

namespace Velmora::Testing {
namespace {

using Currencies = BodyScene;

TEST_F(Currencies, FirstLaunchGivesFiveHundredNuronAndNoDna) {
  Load();
  EXPECT_EQ(GameCurrencyHandler::nuron(), IdleCurrency(500));
  EXPECT_EQ(GameCurrencyHandler::dna(), 0);
  EXPECT_EQ(Currency().nuronString, "500");
  EXPECT_EQ(Currency().dnaString, "0");
}

// Balances are stored as mantissa and exponent, so "0.5-3" is 0.5 x 10^3 = 500. Taking 600 from it
// would go below zero and must store "0-0", and adding 0.25 x 10^4 gives 3000, stored as "0.3-4".
TEST_F(Currencies, NuronUpdatesStoreTheBalanceClampedAtZero) {
  Load();
  struct Case {
    const char* before;
    IdleCurrency value;
    bool deduct;
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"0.5-3", IdleCurrency(0.6, 3), true, "0-0", "0"},
      {"0.5-3", IdleCurrency(0.2, 3), true, "0.3-3", "300"},
      {"0.5-3", IdleCurrency(0.5, 3), true, "0-0", "0"},
      {"0.5-3", IdleCurrency(0.25, 4), false, "0.3-4", "3K"},
      // Far apart in size the sum keeps the large side as it was ...
      {"0.5-3", IdleCurrency(10, 60), false, "10-60", "10ap"},
      // ... which for a deduction is a negative amount: the balance is 0, not "0-60".
      {"0.5-3", IdleCurrency(10, 60), true, "0-0", "0"},
  };
  for (const Case& c : cases) {
    // Writing the store directly leaves nuronString at the previous case's text. The update has to
    // start from the stored balance and refresh the text itself for both checks to hold.
    Platform::Prefs::SetString(GameCurrencyHandler::kNuronKey, c.before);
    Currency().UpdateNuronCurrency(c.value, c.deduct);
    EXPECT_EQ(Stored(GameCurrencyHandler::kNuronKey), c.stored) << c.before << " " << c.stored;
    EXPECT_EQ(Currency().nuronString, c.shown) << c.stored;
  }
}

// INT_MAX - 1 plus 100 does not fit an int, so the sum has to be limited before it is stored; a
// wrapped value would turn a gain into a negative balance.
TEST_F(Currencies, DnaUpdatesClampAtZeroAndAtTheIntRange) {
  Load();
  struct Case {
    int before;
    int value;
    bool deduct;
    int after;
  };
  const Case cases[] = {
      {3, 5, true, 0},
      {3, 2, true, 1},
      {0, 1, false, 1},
      {INT_MAX - 1, 100, false, INT_MAX},
  };
  for (const Case& c : cases) {
    Platform::Prefs::SetInt(GameCurrencyHandler::kDnaKey, c.before);
    Currency().UpdateDNA(c.value, c.deduct);
    EXPECT_EQ(GameCurrencyHandler::dna(), c.after);
    EXPECT_EQ(Currency().dnaString, std::to_string(c.after));
  }
}

TEST_F(Currencies, NegativeStoredDnaReadsAsZeroWithOneLogLine) {
  Load();
  Platform::Log::ScopedCapture log;
  Platform::Prefs::SetInt(GameCurrencyHandler::kDnaKey, -7);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GameCurrencyHandler::dna(), 0);
  // The update counts from the zero that was read, not from the stored -7: 0 + 2 = 2, where the
  // raw value would give -5 and clamp to 0.
  Currency().UpdateDNA(2, false);
  EXPECT_EQ(GameCurrencyHandler::dna(), 2);
  EXPECT_EQ(log.Count("dna_currency"), 1);
  EXPECT_EQ(log.Count("negative balance"), 1);
  // With a single line in total, the two counts above must have matched the same line, and the
  // three reads and the update added no repeats.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Currencies, BalanceAboveTheHeadsFirstNodeUpgradeStartsTheTapOnNodeTutorialOnce) {
  Load();  // the Head's first node upgrade costs 600
  int started = 0;
  GameCurrencyHandler::onPlayTapOnNodeTutorial.Add([&] { ++started; });
  // 500 + 100 equals the price of 600. The tutorial needs a balance strictly above it, so this
  // update must not start it and the next one, to 601, must.
  Currency().UpdateNuronCurrency(IdleCurrency(100), false);  // 600: not above
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(Flags().isTapOnNodeTutoRunning);
  Currency().UpdateNuronCurrency(IdleCurrency(1), false);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(Flags().isTapOnNodeTutoRunning);
  // The balance is still above the price here, so only the memory of the first start holds back a
  // second one.
  Currency().UpdateNuronCurrency(IdleCurrency(1000), false);
  EXPECT_EQ(started, 1);
}

TEST_F(Currencies, FinishedTapOnNodeStepNeverStartsAgain) {
  StoreTutorialDone();
  SetNuron(IdleCurrency(5000));
  int started = 0;
  // The listener is added before Load so that a start during loading is counted as well as one
  // caused by the update. The stored 5000 is well above the 600 that would otherwise trigger it.
  GameCurrencyHandler::onPlayTapOnNodeTutorial.Add([&] { ++started; });
  Load();
  Currency().UpdateNuronCurrency(IdleCurrency(1), false);
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(Flags().isTapOnNodeTutoRunning);
}

TEST_F(Currencies, EveryNuronUpdateLetsTheBodyPartsReCheck) {
  StoreTutorialDone();
  Load();
  BodyPart& one = Part(Head, 1);
  ASSERT_EQ(one.partState, PartState::ReadyToUnlock);
  // The price moves without a re-check of its own; the next balance change shows it.
  Progression().SetTotalUnlockPart(1);
  // The part keeps its displayed text between re-checks. With one part unlocked the price is 100 x
  // 1.5 = 150, which appears only after the balance update below.
  EXPECT_EQ(DisplayText(one, "UnlockCost"), "100");
  Currency().UpdateNuronCurrency(IdleCurrency(1), false);
  EXPECT_EQ(DisplayText(one, "UnlockCost"), "150");
}

}  // namespace
}  // namespace Velmora::Testing
