/*
 * Checks how TutorialPrefs carries its flags through the preference store from one launch to the
 * next. A launch is simulated by adding the component to a new object, which runs its start-up at
 * once against an in-memory store. A relaunch destroys that object and adds another, so the second
 * start-up has only the store and the statics to go by.
 */
#include "tutorial/TutorialPrefs.h"

#include <gtest/gtest.h>

#include "platform/Prefs.h"
#include "support/FreshGame.h"
#include "support/MemoryStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

using namespace Velmora;
using Platform::Prefs::GetInt;
using Platform::Prefs::HasKey;
using Platform::Prefs::SetInt;
using Platform::Prefs::SetString;

namespace {

// A store and a world of their own; TutorialPrefs starts as the game scene would.
class TutorialPrefsTest : public ::testing::Test, private Testing::FreshGame {
 protected:
  void SetUp() override {
    // Statics outlive a test's world; a skip request left set would finish the next test's
    // tutorial at launch.
    TutorialPrefs::Instance = nullptr;
    TutorialPrefs::skipTutorialOnLaunch = false;
  }
  void TearDown() override {
    // Needs an earlier Launch, since holder_ is null until then.
    world_.DestroyImmediate(*holder_);
  }
  TutorialPrefs& Launch() {
    holder_ = &world_.CreateObject("TutorialPrefs");
    return holder_->AddComponent<TutorialPrefs>();
  }
  void Relaunch() {
    // The old component must be gone before the next one starts, because an existing instance
    // keeps Instance.
    world_.DestroyImmediate(*holder_);
    Launch();
  }

  // Declared before the world so that it is destroyed after it.
  Testing::ScopedMemoryStore store_;
  Platform::ScopedWorld scopedWorld_;
  Platform::World& world_ = scopedWorld_.world();
  Platform::GameObject* holder_ = nullptr;
};

}  // namespace

TEST_F(TutorialPrefsTest, FreshInstallHasEveryFlagFalse) {
  TutorialPrefs& t = Launch();
  EXPECT_FALSE(t.GetLineConnectTutorialStatus());
  EXPECT_FALSE(t.GetPartUnlockStatus());
  EXPECT_FALSE(t.GetGrowthClaimButtonTutoStatus());
  EXPECT_FALSE(t.IsTapOnNodeTutuDone());
  EXPECT_FALSE(t.GetNodeUpgradeTutoStatus());
  EXPECT_FALSE(t.GetClearOnLaunch());
  EXPECT_FALSE(t.CanTapOnNode());
  t.isTapOnNodeTutoRunning = true;
  EXPECT_TRUE(t.CanTapOnNode());
  EXPECT_EQ(TutorialPrefs::Instance, &t);
}

TEST_F(TutorialPrefsTest, UnfinishedTutorialWipesTheWholeStoreAtLaunch) {
  SetString("nuron_currency", "0.9-6");
  SetInt("CurrentLevel", 7);
  // Finished later steps do not prevent the wipe; their keys go with the rest.
  SetInt(TutorialPrefs::kPartUnlockKey, 1);
  SetInt(TutorialPrefs::kNodeUpgradeKey, 1);
  SetInt(TutorialPrefs::kGrowthClaimKey, 2);  // anything but 1 reads as false
  TutorialPrefs& t = Launch();
  EXPECT_FALSE(HasKey("nuron_currency"));
  EXPECT_FALSE(HasKey("CurrentLevel"));
  EXPECT_FALSE(t.GetPartUnlockStatus());
  EXPECT_FALSE(t.GetNodeUpgradeTutoStatus());
}

TEST_F(TutorialPrefsTest, CompletedTutorialKeepsEverythingAndLoadsTheInMemoryCopies) {
  Launch().SkipTutorial();
  // Written after the first launch, which finds the tutorial unfinished and would have wiped it.
  SetString("nuron_currency", "0.9-6");
  Relaunch();
  TutorialPrefs& t = *TutorialPrefs::Instance;
  EXPECT_EQ(Platform::Prefs::GetString("nuron_currency"), "0.9-6");
  EXPECT_TRUE(t.isTapOnNodeTutoDone);
  EXPECT_TRUE(t.isNodeUpgradeTutoDone);
  EXPECT_TRUE(t.GetLineConnectTutorialStatus());
  EXPECT_TRUE(t.GetPartUnlockStatus());
  EXPECT_EQ(GetInt(TutorialPrefs::kTapOnNodeKey), 1);
  EXPECT_EQ(GetInt(TutorialPrefs::kNodeUpgradeKey), 1);
  EXPECT_FALSE(t.isRunningAnyTuto);
}

TEST_F(TutorialPrefsTest, SkipOnLaunchRunsAfterTheWipe) {
  SetString("nuron_currency", "0.9-6");
  TutorialPrefs::skipTutorialOnLaunch = true;
  TutorialPrefs& t = Launch();
  EXPECT_FALSE(HasKey("nuron_currency"));
  EXPECT_TRUE(t.GetGrowthClaimButtonTutoStatus());
  EXPECT_TRUE(t.CanTapOnNode());
  // The request is used up by one launch.
  EXPECT_FALSE(TutorialPrefs::skipTutorialOnLaunch);
}

TEST_F(TutorialPrefsTest, FirstInstanceWins) {
  TutorialPrefs& first = Launch();
  Platform::GameObject& other = world_.CreateObject("Second");
  other.AddComponent<TutorialPrefs>();
  EXPECT_EQ(TutorialPrefs::Instance, &first);
  world_.DestroyImmediate(other);
}
