// The body-part state machine on the fixture body: starting states, readiness spreading
// along neighbours and across regions, the tutorial hold of parts 2 and 3, the gate of
// CanUnlockNextPart, and what each state displays.
#include <gtest/gtest.h>

#include <vector>

#include "BodyTestSupport.h"
#include "platform/Log.h"

namespace Velmora::Testing {
namespace {

using S = PartState;

class BodyPartState : public BodyScene {
 protected:
  struct Expect {
    OrganOfBody organ;
    int id;
    PartState state;
  };
  void ExpectStates(const std::vector<Expect>& expected) {
    for (const Expect& e : expected) {
      EXPECT_EQ(Part(e.organ, e.id).partState, e.state) << OrganName(e.organ) << " part " << e.id;
    }
  }
  // The node-upgrade step done: the gate of CanUnlockNextPart opens (at the part's level).
  void FinishNodeUpgradeStep() {
    Flags().SetNodeUpgradeTutoStatus(true);
    Game().UpdateAllPart();
  }
};

TEST_F(BodyPartState, FreshGameOpensHeadPartZeroAndKeepsItsNeighboursLocked) {
  Load();
  ExpectStates({{Head, 0, S::Unlock},
                {Head, 1, S::Locked},
                {Head, 2, S::Locked},
                {Head, 3, S::Locked},
                {Head, 4, S::Locked},
                {Head, 9, S::Locked},
                // Locked regions leave their parts alone at start.
                {Torso, 5, S::None},
                {Torso, 7, S::None},
                {LeftHand, 0, S::None}});
  EXPECT_TRUE(Part(Head, 0).isUnlock);
  EXPECT_EQ(DisplayText(Part(Head, 1), "UnlockCost"), "解锁于等级. 1");
  EXPECT_EQ(DisplayText(Part(Head, 3), "UnlockCost"), "解锁于等级. 2");

  // The locked picture is the lock sprite in the lock tint, covering hidden nodes.
  BodyPart& one = Part(Head, 1);
  EXPECT_EQ(one.partImage->sprite.path(), "art/parts/head_1_locked.svg");
  EXPECT_EQ(one.partImage->color, BodyPartResources::Instance->lockColor);
  EXPECT_TRUE(one.partImage->gameObject().activeSelf());
  EXPECT_FALSE(one.nodeRoot->gameObject().activeSelf());
}

TEST_F(BodyPartState, UnlockedPartShowsItsNodesAndShrinksItsPictureAwayInAboutAThirdOfASecond) {
  Load();
  BodyPart& zero = Part(Head, 0);
  Platform::GameObject& picture = zero.partImage->gameObject();
  EXPECT_TRUE(zero.nodeRoot->gameObject().activeSelf());
  EXPECT_EQ(picture.transform().localScale(), Platform::Vec3(0, 0, 0));
  RunSeconds(0.25f);
  EXPECT_TRUE(picture.activeSelf());
  RunSeconds(0.1f);
  EXPECT_FALSE(picture.activeSelf());
  EXPECT_EQ(LiveDisplays(zero), 0);  // an unlocked part has no state display
}

TEST_F(BodyPartState, ReadinessWaitsForTheNodeUpgradeStepThenSpreadsAlongNeighbours) {
  Load();
  FinishNodeUpgradeStep();
  ExpectStates({
      {Head, 1, S::ReadyToUnlock},  // neighbour of the open part 0, level 1
      {Head, 4, S::ReadyToUnlock},
      {Head, 2, S::Locked},  // held until the part-unlock step is done
      {Head, 3, S::Locked},  // level 2 needed
      {Head, 9, S::Locked},  // neighbour of the ready part 4, but level 2 needed
      // Across regions, into the still locked Torso: 5 borders the ready Head part 1.
      {Torso, 5, S::ReadyToUnlock},
      {Torso, 7, S::Locked},
      {LeftHand, 0, S::None},  // its only neighbour, Torso 7, is locked: never evaluated
  });
  EXPECT_FALSE(Region(Torso).IsUnlock());

  BodyPart& one = Part(Head, 1);
  EXPECT_EQ(DisplayText(one, "UnlockCost"), "100");
  EXPECT_EQ(DisplayText(one, "Name"), "");  // no growth data yet
  EXPECT_EQ(one.partImage->sprite.path(), "art/parts/head_1_ready.svg");
  EXPECT_EQ(one.partImage->color, BodyPartResources::Instance->readyToUnlockColor);
  EXPECT_EQ(one.unlockCostText->color, BodyPartResources::Instance->enabledColor);
}

TEST_F(BodyPartState, LevelTwoReadiesTheNextRingAndChainsThroughTwoRegionsInOnePass) {
  Load();
  Flags().SetPartUnlockTutorialStatus(true);
  FinishNodeUpgradeStep();
  EXPECT_EQ(Part(Head, 2).partState, S::ReadyToUnlock);  // no longer held
  for (int i = 0; i < 10; ++i) Progression().UpdateCell();
  ASSERT_EQ(Progression().CurrentLevel(), 2);
  ExpectStates({{Head, 3, S::ReadyToUnlock},
                {Head, 9, S::ReadyToUnlock},
                {Torso, 7, S::ReadyToUnlock},
                // Torso 7 became ready earlier in the same pass and was evaluated in turn.
                {LeftHand, 0, S::ReadyToUnlock}});
}

TEST_F(BodyPartState, PartsTwoAndThreeStayLockedWhateverIsRequestedUntilThePartUnlockStep) {
  Load();
  FinishNodeUpgradeStep();
  BodyPart& two = Part(Head, 2);
  Platform::GameObject* shown = Display(two);
  for (PartState requested : {S::ReadyToUnlock, S::Unlock, S::NotEnoughNuronAfterReadyToUnlock}) {
    two.UpdateUIPartStat(requested);
    EXPECT_EQ(two.partState, S::Locked);
    EXPECT_FALSE(two.isUnlock);
  }
  Game().UpdateAllPart();
  Frame();
  // Held in the state it already shows: the display is kept, not rebuilt each time.
  EXPECT_EQ(Display(two), shown);
  EXPECT_EQ(LiveDisplays(two), 1);

  Flags().SetPartUnlockTutorialStatus(true);
  two.UpdateUIPartStat(S::ReadyToUnlock);
  EXPECT_EQ(two.partState, S::ReadyToUnlock);
}

TEST_F(BodyPartState, ClosedGateLocksTheNeighboursOfEveryEvaluatedPart) {
  Load();
  FinishNodeUpgradeStep();
  ASSERT_EQ(Part(Head, 1).partState, S::ReadyToUnlock);
  Flags().isRunningGrowthClaimButtonTuto = true;
  Game().UpdateAllPart();
  EXPECT_EQ(Part(Head, 1).partState, S::Locked);
  EXPECT_EQ(Part(Head, 4).partState, S::Locked);
  EXPECT_EQ(Part(Head, 0).partState, S::Unlock);  // nothing turns an unlocked part back
  EXPECT_EQ(DisplayText(Part(Head, 4), "UnlockCost"), "解锁于等级. 1");
}

TEST_F(BodyPartState, CanUnlockNextPartNeedsTheLevelTheNodeUpgradeStepAndNoClaimStep) {
  Load();
  struct Case {
    bool nodeUpgradeDone;
    bool claimRunning;
    int storedLevel;
    int required;
    bool open;
  };
  const Case cases[] = {
      {true, false, 1, 1, true},   {true, false, 1, 2, false}, {true, false, 2, 2, true},
      {false, false, 2, 1, false}, {true, true, 2, 1, false},
  };
  for (const Case& c : cases) {
    Flags().isNodeUpgradeTutoDone = c.nodeUpgradeDone;
    Flags().isRunningGrowthClaimButtonTuto = c.claimRunning;
    Progression().SetCurrentLevel(c.storedLevel);
    EXPECT_EQ(Progression().CanUnlockNextPart(c.required), c.open)
        << "done " << c.nodeUpgradeDone << " claim " << c.claimRunning << " level " << c.storedLevel
        << " needs " << c.required;
  }
}

TEST_F(BodyPartState, RepeatedReadyRequestOnlyRewritesThePriceWhenThePriceChanged) {
  Load();
  FinishNodeUpgradeStep();
  BodyPart& one = Part(Head, 1);
  Platform::Text* label = one.unlockCostText.Get();
  ASSERT_NE(label, nullptr);
  label->SetText("marker");
  Game().UpdateAllPart();
  EXPECT_EQ(label->text(), "marker");  // same price: the cached text stands

  Progression().SetTotalUnlockPart(2);
  Game().UpdateAllPart();
  EXPECT_EQ(one.unlockCostText.Get(), label);  // same display, new price
  EXPECT_EQ(label->text(), "225");
}

TEST_F(BodyPartState, NotEnoughNuronDisplayShowsThePriceGreyed) {
  Load();
  BodyPart& one = Part(Head, 1);
  one.UpdateUIPartStat(S::NotEnoughNuronAfterReadyToUnlock);
  EXPECT_EQ(DisplayText(one, "UnlockCost"), "100");
  Platform::GameObject* display = Display(one);
  EXPECT_EQ(
      display->transform().Find("UnlockCost")->gameObject().GetComponent<Platform::Text>()->color,
      BodyPartResources::Instance->disabledColor);
  EXPECT_EQ(display->transform()
                .Find("ReadyToUnlock")
                ->gameObject()
                .GetComponent<Platform::SpriteRenderer>()
                ->color,
            BodyPartResources::Instance->disabledColor);
  EXPECT_EQ(one.partImage->sprite.path(), "art/parts/head_1_ready.svg");
}

TEST_F(BodyPartState, AffordablePriceStartsThePartUnlockTutorialUntilItIsDone) {
  Load();
  int started = 0;
  BodyPart::onPlayPartUnlockTutorial.Add([&] { ++started; });
  SetNuron(IdleCurrency(99));
  FinishNodeUpgradeStep();
  EXPECT_EQ(started, 0);
  SetNuron(IdleCurrency(100));
  Game().UpdateAllPart();
  EXPECT_GT(started, 0);  // asked again on every pass; the tutorial ignores repeats

  Flags().SetPartUnlockTutorialStatus(true);
  started = 0;
  Game().UpdateAllPart();
  EXPECT_EQ(started, 0);
}


// With the whole body open the passes that follow every balance change have nothing to
// do; a part covered again, or the tutorial step back, is still seen by the next one.
TEST_F(BodyPartState, PassOverAnOpenBodyStillSeesAPartThatChanges) {
  StoreTutorialDone();
  Load();
  for (OrganOfBody organ : kControllerOrder) {
    BaseController* region = Game().GetController(organ);
    if (!region) continue;
    for (const auto& ref : region->allpartsInfo) {
      if (BodyPart* part = ref.Get()) part->UpdateUIPartStat(S::Unlock);
    }
  }
  Game().UpdateAllPart();
  Game().UpdateAllPart();

  Part(Head, 1).UpdateUIPartStat(S::Locked);
  Game().UpdateAllPart();
  EXPECT_EQ(Part(Head, 1).partState, S::ReadyToUnlock);
  EXPECT_EQ(DisplayText(Part(Head, 1), "UnlockCost"), "100");
  Part(Head, 1).UpdateUIPartStat(S::Unlock);
  Game().UpdateAllPart();
  EXPECT_EQ(Part(Head, 1).partState, S::Unlock);

  int started = 0;
  BodyPart::onPlayPartUnlockTutorial.Add([&] { ++started; });
  SetNuron(IdleCurrency(1000));
  Game().UpdateAllPart();
  EXPECT_EQ(started, 0);
  Flags().SetPartUnlockTutorialStatus(false);
  Game().UpdateAllPart();
  EXPECT_GT(started, 0);
}

}  // namespace
}  // namespace Velmora::Testing
