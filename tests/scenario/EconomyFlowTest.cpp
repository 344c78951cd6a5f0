// The economy's flows on the real game scene, each checked by the exact keys it changes
// in the saved store. Taps arrive with touch input; here the flows run through the same
// operations the buttons call.
#include <gtest/gtest.h>

#include "Process.h"
#include "StoreSnapshot.h"
#include "GameScene.h"
#include "app/GameSession.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "platform/ui/Button.h"
#include "progression/LockUnlockDataHandler.h"

using namespace Velmora;
using Testing::Changes;
using Testing::ReadStore;
using Testing::StoreSnapshot;

namespace {

// Runs purchases and unlocks on a started game and compares snapshots of the store taken before
// and after each. Saved reads the database file itself, so a test sees what reached the disk and
// not what the game holds in memory, and Changes gives the entries that differ between two
// snapshots. Controllers, parts and progression are reached through GameManager::Instance, so the
// helpers work only once SetUp has started the scene. Whatever happens between two snapshots shows
// up in their comparison, so setup steps belong before the first one.
class EconomyFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    game_ = Testing::StartGameScene(scratch_.path() / "D", error);
    ASSERT_TRUE(game_) << error;
    game_->RunFrames(2, 1.0f / 60);
  }

  // The flush comes first because writes still waiting in the store would be absent from the file
  // that ReadStore opens.
  StoreSnapshot Saved() {
    game_->store().Flush();
    return ReadStore(game_->store().DatabasePath());
  }
  LockUnlockDataHandler& Progression() { return *GameManager::Instance->lockUnlockDataHandler; }
  BodyPart& Part(OrganOfBody organ, int id) {
    return *GameManager::Instance->GetController(organ)->GetBodyPart(id);
  }
  // Calls the button's listeners directly, without a position or a frame. A failed ASSERT leaves
  // only this helper, and the calling test goes on.
  void Tap(BodyPart& part) {
    ASSERT_TRUE(part._button) << "part " << part.uniqueId << " has no button";
    part._button->onClick.Invoke();
  }
  void Give(double nuron) {
    GameCurrencyHandler::Instance->UpdateNuronCurrency(IdleCurrency(nuron), false);
  }

  // Declared before game_, so it is destroyed after it and the folder outlasts the session that
  // saves into it.
  Testing::ScratchDir scratch_;
  std::unique_ptr<App::GameSession> game_;
};

}  // namespace

TEST_F(EconomyFlow, AFreshStoreHoldsTheStartingBalances) {
  StoreSnapshot s = Saved();
  // The stored form is a number, a dash and a power of ten: 0.5-3 is 0.5 x 1000 = 500.
  EXPECT_EQ(s["nuron_currency"], "0.5-3");
  EXPECT_EQ(s["dna_currency"], "0");
  EXPECT_EQ(s.count("HeadUnlockPart"), 0u);  // read with its default "0" until a part is added
}

TEST_F(EconomyFlow, EachPurchaseChangesExactlyItsOwnKeys) {
  Give(100000);  // 100500 in all
  StoreSnapshot before = Saved();

  auto& earning = Progression().earningUpgradeInfo;
  ASSERT_TRUE(earning.CanUpgrade());
  // Copied before the upgrade, which moves currentUpgradeCost on to the next level's price.
  const IdleCurrency earningCost = earning.currentUpgradeCost;
  earning.LevelUpgrade();
  StoreSnapshot afterEarning = Saved();
  IdleCurrency expected = IdleCurrency(100500.0) - earningCost;
  EXPECT_EQ(Changes(before, afterEarning),
            (StoreSnapshot{{"Earninglevel", "2"},
                           {"nuron_currency", IdleCurrency::StoredForm(expected)}}));

  auto& speed = Progression().speedUpgradeInfo;
  ASSERT_TRUE(speed.CanUpgrade());
  speed.LevelUpgrade();
  StoreSnapshot afterSpeed = Saved();
  auto speedChanges = Changes(afterEarning, afterSpeed);
  // The size is checked before the lookups, since operator[] adds an entry for a key that is
  // absent.
  EXPECT_EQ(speedChanges.size(), 2u);
  EXPECT_EQ(speedChanges["Speedlevel"], "2");
  EXPECT_TRUE(speedChanges.count("nuron_currency"));
}

TEST_F(EconomyFlow, UnlockingPartsAndARegionStoresTheirLists) {
  Give(1e9);
  BodyPart& one = Part(OrganOfBody::Head, 1);
  ASSERT_EQ(one.partState, PartState::ReadyToUnlock);
  StoreSnapshot before = Saved();
  Tap(one);
  auto changes = Changes(before, Saved());
  // Part 0 is already in the default list, so the first purchase stores two ids while the overall
  // count becomes only 1.
  EXPECT_EQ(changes["HeadUnlockPart"], "0,1");
  EXPECT_EQ(changes["OverAllUnlockedPart"], "1");
  // rfind with position 0 tests for a prefix, which leaves the fields after partId open.
  EXPECT_EQ(changes["LastUnlockPartData"].rfind(R"({"organType":1,"partId":1)", 0), 0u)
      << changes["LastUnlockPartData"];
  EXPECT_TRUE(changes.count("nuron_currency"));
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_EQ(one.partState, PartState::Unlock);

  // Part 3 carries DNA and opens at level 2.
  Progression().INcreaselevel();
  BodyPart& three = Part(OrganOfBody::Head, 3);
  ASSERT_EQ(three.partState, PartState::ReadyToUnlock);
  before = Saved();
  Tap(three);
  changes = Changes(before, Saved());
  EXPECT_EQ(changes["HeadUnlockPart"], "0,1,3");
  EXPECT_EQ(changes["OverAllUnlockedPart"], "2");
  EXPECT_EQ(changes["dna_currency"], "1");

  // The torso needs its level and its DNA price.
  BaseController& torso = *GameManager::Instance->GetController(OrganOfBody::Torso);
  GameCurrencyHandler::Instance->UpdateDNA(torso.organUnlockCost_DNA, false);
  before = Saved();
  torso.OnClickUnlockByDNA();  // level too low: nothing
  EXPECT_TRUE(Changes(before, Saved()).empty());
  while (Progression().CurrentLevel() < torso.levelNumberToUnlock) Progression().INcreaselevel();
  // A new baseline, so that nothing stored while the levels rose counts as part of the unlock.
  before = Saved();
  torso.OnClickUnlockByDNA();
  changes = Changes(before, Saved());
  EXPECT_EQ(changes["TorsoUnlock"], "1");
  EXPECT_EQ(changes["dna_currency"], "1");  // 1 + price - price
  EXPECT_TRUE(torso.IsUnlock());
}
