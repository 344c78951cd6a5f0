// The player's tap on a part picture: what an unlock pays, stores and tells, what a
// refused tap does, and the DNA reward of DNA parts.
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "platform/Analytics.h"
#include "platform/Log.h"

namespace Velmora::Testing {
namespace {

// Taps the picture's button of a fixture part and checks what follows: the balance, the stored
// strings, the part's state, the price labels and the callbacks. The tutorial is stored as done
// before each test, so the neighbours of head part 0 that need only level 1 are ready after the
// first frame. Each test sets its own balance, since the price depends on how many parts were
// bought before, in whatever region.
class BodyPartUnlock : public BodyScene {
 protected:
  void SetUp() override {
    // The store is filled before the scene loads, so the parts are already evaluated with the
    // tutorial done when the first frame ends.
    StoreTutorialDone();
    Load();
  }
  // The tap, as the input layer will deliver it: through the picture's button.
  void Tap(BodyPart& part) { part._button->onClick.Invoke(); }
};

TEST_F(BodyPartUnlock, TapWithExactlyThePricePaysStoresAndReportsTheUnlock) {
  BodyPart& four = Part(Head, 4);
  ASSERT_EQ(four.partState, PartState::ReadyToUnlock);
  int told = 0;
  int tutorialTold = 0;
  // This event belongs to the one part, while the tutorial event on the next line is static and
  // shared by all parts.
  four.onUnlockBodyPart.Add([&] { ++told; });
  BodyPart::onCompleteTapOnPartToUnlockTuto.Add([&] { ++tutorialTold; });
  SetNuron(IdleCurrency(100));
  Platform::Analytics::ScopedRecorder events;

  Tap(four);

  EXPECT_EQ(four.partState, PartState::Unlock);
  EXPECT_EQ(Stored(GameCurrencyHandler::kNuronKey), "0-0");
  EXPECT_EQ(Currency().nuronString, "0");
  EXPECT_EQ(Progression().TotalUnlockPart(), 1);
  // Part 0 was open from the start, so it leads the list although it was never bought; the total
  // above counts only the purchase.
  EXPECT_EQ(Stored("HeadUnlockPart"), "0,4");
  EXPECT_EQ(Stored(LastUnlockPartInfo::kStoreKey),
            R"({"organType":1,"partId":4,"part":"/Body/Head/Parts/4/Picture"})");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(tutorialTold, 1);
  EXPECT_EQ(events.Events(), std::vector<std::string>{"game_play:part_unlock:head:4"});
  // Every part still ready shows the next price at once.
  EXPECT_EQ(DisplayText(Part(Head, 1), "UnlockCost"), "150");
  // The price is shared by all regions: 100 times 1.5 is 150, shown even in the Torso, which is
  // still locked.
  EXPECT_EQ(DisplayText(Part(Torso, 5), "UnlockCost"), "150");
}

TEST_F(BodyPartUnlock, RefusedTapOnlyLogsAndGivesFeedback) {
  struct Case {
    OrganOfBody organ;
    int id;
    IdleCurrency balance;
  };
  const Case cases[] = {
      {Head, 3, IdleCurrency(1000)},  // locked (level 2 needed)
      {Head, 1, IdleCurrency(99)},    // ready, one short of the price
      {Head, 0, IdleCurrency(1000)},  // already unlocked
  };
  int feedback = 0;
  BodyPart::onTapFeedback.Add([&] { ++feedback; });
  for (const Case& c : cases) {
    BodyPart& part = Part(c.organ, c.id);
    const PartState before = part.partState;
    SetNuron(c.balance);
    // Read after the balance is set, so the comparison below sees only what the tap changes.
    const std::string stored = Stored(GameCurrencyHandler::kNuronKey);
    Platform::Log::ScopedCapture log;
    Tap(part);
    EXPECT_EQ(log.Count("OnClickPart : " + std::to_string(c.id)), 1);
    EXPECT_EQ(part.partState, before);
    EXPECT_EQ(Stored(GameCurrencyHandler::kNuronKey), stored);
    EXPECT_EQ(Progression().TotalUnlockPart(), 0);
  }
  EXPECT_EQ(feedback, 3);
  EXPECT_EQ(Stored("HeadUnlockPart"), "");
}

TEST_F(BodyPartUnlock, PricesRiseByTheMultiplierWhicheverRegionsThePartsAreIn) {
  SetNuron(IdleCurrency(1000));
  Tap(Part(Head, 4));
  Tap(Part(Torso, 5));
  Tap(Part(Head, 1));
  // 1000 - 100 - 150 - 225
  EXPECT_EQ(GameCurrencyHandler::nuron(), IdleCurrency(525));
  EXPECT_EQ(Progression().TotalUnlockPart(), 3);
  // Three purchases give 100 * 1.5^3 = 337.5; the fraction is kept, not rounded.
  EXPECT_EQ(Progression().GetNextPartUnlockCost(), IdleCurrency(337.5));
  EXPECT_EQ(Stored("HeadUnlockPart"), "0,4,1");
  // Torso had no open part at the start, so its list begins with the separator.
  EXPECT_EQ(Stored("TorsoUnlockPart"), ",5");
}

TEST_F(BodyPartUnlock, StoredUnlockListsKeepUnlockOrderAndEachIdOnce) {
  Progression().SetCurrentLevel(2);
  SetNuron(IdleCurrency(10000));
  // Head 9 and Torso 7 need level 2, so this pass has to come before their taps.
  Game().UpdateAllPart();
  Tap(Part(Head, 4));
  Tap(Part(Head, 9));
  EXPECT_EQ(Stored("HeadUnlockPart"), "0,4,9");

  Tap(Part(Torso, 5));
  Tap(Part(Torso, 7));
  EXPECT_EQ(Stored("TorsoUnlockPart"), ",5,7");
  // 5 is already listed, so the call must leave the string as it is.
  Region(Torso).UpdateUnlockList("5");
  EXPECT_EQ(Stored("TorsoUnlockPart"), ",5,7");
}

TEST_F(BodyPartUnlock, OnlyPartsListedAsCarryingDnaPayOneDna) {
  BodyPart::partCarriesDna = [](OrganOfBody organ, int id) { return organ == Head && id == 4; };
  int bursts = 0;
  BodyPart::onPlayDnaBurst.Add([&](BodyPart& part) {
    ++bursts;
    EXPECT_EQ(part.uniqueId, 4);
  });
  SetNuron(IdleCurrency(1000));
  Tap(Part(Head, 1));
  EXPECT_EQ(GameCurrencyHandler::dna(), 0);
  Tap(Part(Head, 4));
  EXPECT_EQ(GameCurrencyHandler::dna(), 1);
  EXPECT_EQ(Currency().dnaString, "1");
  EXPECT_EQ(bursts, 1);
}

TEST_F(BodyPartUnlock, ReadyDisplayTakesThePartNameFromTheGrowthData) {
  BodyPart::partNameOf = [](OrganOfBody organ, int id) {
    return organ == Head && id == 1 ? std::string("顶叶") : std::string();
  };
  Progression().SetTotalUnlockPart(0);
  BodyPart& one = Part(Head, 1);
  // A repeated ready request keeps the existing display, built before the name hook was set. Going
  // through Locked forces a new one that asks for the name.
  one.UpdateUIPartStat(PartState::Locked);
  one.UpdateUIPartStat(PartState::ReadyToUnlock);
  EXPECT_EQ(DisplayText(one, "Name"), "顶叶");
  EXPECT_EQ(DisplayText(Part(Head, 4), "Name"), "");
}

TEST_F(BodyPartUnlock, TapHandlerIsRegisteredOnceHoweverOftenThePartBecomesActive) {
  BodyPart& one = Part(Head, 1);
  for (int i = 0; i < 3; ++i) {
    one.gameObject().SetActive(false);
    one.gameObject().SetActive(true);
  }
  // A second listener would make one tap run the handler twice and could charge for two unlocks.
  EXPECT_EQ(one._button->onClick.listenerCount(), 1u);
  Platform::Log::ScopedCapture log;
  Tap(one);
  EXPECT_EQ(log.Count("OnClickPart : 1"), 1);
}

}  // namespace
}  // namespace Velmora::Testing
