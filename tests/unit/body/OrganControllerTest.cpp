// Region controllers: stored keys and defaults, the organ-locked display, the region
// unlock for DNA, the common node-upgrade price, lookups, and the node and cell helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "BodyTestSupport.h"
#include "body/OrganControllers.h"
#include "network/Cell.h"
#include "network/Node.h"
#include "platform/Log.h"
#include "progression/RoundPrice.h"

namespace Velmora::Testing {
namespace {

// Every test loads the body scene through the inherited helpers, usually with Load(), and then
// reads regions and parts from it. State kept in Prefs has to be written before Load() when a test
// wants the scene to start with it.
class OrganController : public BodyScene {
 protected:
  // Returns the first child under the region's templateRoot that is not already marked for
  // destruction. A destroyed object can stay in the child list until the frame ends, so without
  // the check a removed display would still be found. Null means that no locked display is up.
  Platform::GameObject* OrganLockedDisplay(OrganOfBody organ) {
    for (Platform::Transform* child : Region(organ).templateRoot->children()) {
      if (!child->gameObject().destroyPending()) return &child->gameObject();
    }
    return nullptr;
  }
};

TEST_F(OrganController, EachSubclassNamesItsRegionsKeys) {
  Load();
  Platform::Log::ScopedCapture log;  // bare controllers lack design data and say so
  Platform::GameObject& holder = world().CreateObject("Controllers");
  struct Case {
    BaseController& controller;
    const char* unlockKey;
    const char* partsKey;
    bool openByDefault;
  };
  const Case cases[] = {
      {holder.AddComponent<HeadDataHandler>(), "HeadUnlock", "HeadUnlockPart", true},
      {holder.AddComponent<TorsoController>(), "TorsoUnlock", "TorsoUnlockPart", false},
      {holder.AddComponent<LeftHandController>(), "LeftHandUnlock", "LeftHandUnlockPart", false},
      {holder.AddComponent<RightHandController>(), "RightHandUnlock", "RightHandUnlockPart", false},
      {holder.AddComponent<LeftLegController>(), "LeftLegUnlock", "LeftLegUnlockPart", false},
      {holder.AddComponent<RightLegController>(), "RightLegUnlock", "RightLegUnlockPart", false},
  };
  // organNamePP holds the key of the open flag and UnlockPartPP the key of the part list, so a
  // changed string here would lose what players have stored.
  for (const Case& c : cases) {
    EXPECT_EQ(c.controller.organNamePP, c.unlockKey);
    EXPECT_EQ(c.controller.UnlockPartPP, c.partsKey);
  }
  // Each subclass has its own static Instance; the first and last rows of the table stand for the
  // rest.
  EXPECT_EQ(HeadDataHandler::Instance, &cases[0].controller);
  EXPECT_EQ(RightLegController::Instance, &cases[5].controller);

  // Defaults when the keys are missing come from the region the data names.
  Platform::GameObject& region = world().CreateObject("Region");
  auto& torso = region.AddComponent<TorsoController>();
  EXPECT_FALSE(torso.IsUnlock());
  EXPECT_EQ(torso.UnlockPart(), "");
  // The class and its keys are still those of Torso; just organType changes. The default flips to
  // open with part "0", which shows that it follows organType and not the subclass.
  torso.organType = OrganOfBody::Head;
  EXPECT_TRUE(torso.IsUnlock());
  EXPECT_EQ(torso.UnlockPart(), "0");
  Platform::Prefs::SetInt("TorsoUnlock", 2);  // only 1 means open
  EXPECT_FALSE(torso.IsUnlock());
}

TEST_F(OrganController, ReadDataSplitsAtEveryCommaKeepingEmptyPieces) {
  Load();
  BaseController& torso = Region(Torso);
  struct Case {
    const char* stored;
    std::vector<std::string> list;
  };
  // An empty string gives a list with one empty piece, not an empty list, and "0,,4" keeps its
  // middle gap as a piece.
  const Case cases[] = {
      {"", {""}},
      {"0", {"0"}},
      {",5,7", {"", "5", "7"}},
      {"0,,4", {"0", "", "4"}},
  };
  for (const Case& c : cases) {
    // The stored string is split into listOfUnlockPart by ReadData and joined again by SaveData.
    // Getting the same text back means that a read and save cycle neither drops nor adds a comma.
    torso.SetUnlockPart(c.stored);
    torso.ReadData();
    EXPECT_EQ(torso.listOfUnlockPart, c.list) << c.stored;
    torso.SaveData();
    EXPECT_EQ(torso.UnlockPart(), c.stored);
  }
}

TEST_F(OrganController, LockedRegionsShowTheirDnaPriceAndHideTheirParts) {
  Load();
  BaseController& torso = Region(Torso);
  EXPECT_FALSE(torso.lockUnlockUIRoot->activeSelf());
  EXPECT_FALSE(torso.nodeMainRoot->activeSelf());
  EXPECT_TRUE(torso.lockedLayer->gameObject().activeSelf());
  EXPECT_EQ(torso.unlockCostText->text(), "2");
  EXPECT_EQ(torso.unlockText->text(), "解锁");  // as the template has it
  EXPECT_NE(torso.unlockCostIcon.Get(), nullptr);
  EXPECT_EQ(Region(LeftHand).unlockCostText->text(), "");  // a price of 0 shows nothing

  BaseController& head = Region(Head);
  EXPECT_TRUE(head.lockUnlockUIRoot->activeSelf());
  EXPECT_FALSE(head.lockedLayer->gameObject().activeSelf());
  // Head is open from the start, so no locked display exists for it.
  EXPECT_EQ(OrganLockedDisplay(Head), nullptr);

  Platform::GameObject* first = OrganLockedDisplay(Torso);
  torso.Init();  // a second start while locked replaces the display
  // The replaced display goes away with the frame; before that both may be children of
  // templateRoot. From here on "first" is good for comparing addresses, not for dereferencing.
  Frame();
  EXPECT_EQ(torso.templateRoot->childCount(), 1);
  EXPECT_NE(OrganLockedDisplay(Torso), first);

  // With one DNA added the price of 2 is still out of reach and shows disabledColor. The second
  // one meets the price exactly, which is enough for enabledColor.
  GameCurrencyHandler::Instance->UpdateDNA(1, false);
  torso.UpdateUnlockByDNA_UI();
  EXPECT_EQ(torso.unlockCostText->color, BodyPartResources::Instance->disabledColor);
  GameCurrencyHandler::Instance->UpdateDNA(1, false);
  torso.UpdateUnlockByDNA_UI();
  EXPECT_EQ(torso.unlockCostIcon->color, BodyPartResources::Instance->enabledColor);
}

TEST_F(OrganController, UnlockByDnaNeedsEnoughDnaAndTheLevel) {
  struct Case {
    int dna;
    int level;
    bool opens;
    int dnaAfter;
  };
  // The price is 2 and the level needed is 2. The first row lacks DNA, the second lacks the level,
  // and both keep their balance. The third pays with its last DNA, 2 - 2 = 0, and the fourth keeps
  // 5 - 2 = 3.
  const Case cases[] = {{1, 2, false, 1}, {2, 1, false, 2}, {2, 2, true, 0}, {5, 2, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dna " << c.dna << " level " << c.level);
    StoreTutorialDone();
    // Balance and level are stored before Load() so that the scene comes up with the values of
    // this row.
    Platform::Prefs::SetInt(GameCurrencyHandler::kDnaKey, c.dna);
    Platform::Prefs::SetInt(LockUnlockDataHandler::kCurrentLevelKey, c.level);
    Load();
    BaseController& torso = Region(Torso);
    // The player's tap on the organ-locked display.
    OrganLockedDisplay(Torso)->GetComponent<Platform::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(torso.IsUnlock(), c.opens);
    EXPECT_EQ(GameCurrencyHandler::dna(), c.dnaAfter);
    EXPECT_EQ(torso.lockUnlockUIRoot->activeSelf(), c.opens);
    EXPECT_EQ(OrganLockedDisplay(Torso) == nullptr, c.opens);
    if (c.opens) {
      EXPECT_EQ(Platform::Prefs::GetInt("TorsoUnlock"), 1);
      EXPECT_EQ(Currency().dnaString, std::to_string(c.dnaAfter));
      // Opened, then re-evaluated: the parts next to open ones are ready again.
      EXPECT_EQ(Part(Torso, 5).partState, PartState::ReadyToUnlock);
      EXPECT_EQ(Part(Torso, 7).partState, PartState::ReadyToUnlock);
      torso.OnClickUnlockByDNA();  // nothing left to buy
      EXPECT_EQ(GameCurrencyHandler::dna(), c.dnaAfter);
    }
    // The rows share one test, so the keys must go. A TorsoUnlock of 1 left by the third row would
    // make the fourth start with an open region.
    Platform::Prefs::DeleteAll();
  }
}

TEST_F(OrganController, NodeUpgradePriceGrowsWithTheRegionsCommonLevel) {
  Load();
  BaseController& torso = Region(Torso);  // first price 100, factor 1.5
  // The price is the first price times the factor to the power of the level: 100, then 100 x 1.5 =
  // 150, then 150 x 1.5 = 225. Raising the level is one step and SetValues, which works out the
  // price again, is another.
  torso.SetValues();
  EXPECT_EQ(torso.node_currentUpgradeCost, IdleCurrency(100));
  for (IdleCurrency expected : {IdleCurrency(150), IdleCurrency(225)}) {
    torso.IncreaseNodeUpgradeLevel();
    torso.SetValues();
    EXPECT_EQ(torso.node_currentUpgradeCost, expected);
  }
  EXPECT_EQ(Platform::Prefs::GetInt("TorsoNodeUpgradeLevel"), 2);
  EXPECT_EQ(torso.currentNodeUpgradeLevel, 2);
}

TEST_F(OrganController, StoredCommonLevelPastTheNodesReadsAsTheTopWithOneLogLine) {
  Load();
  BaseController& head = Region(Head);
  const int top = head.TopNodeUpgradeLevel();
  const float factor = std::pow(head.node_upgradeCostMultiplier, static_cast<float>(top));
  // The expected price is built from the region's own data, with the power taken in float and the
  // product passed through RoundPrice, so a change of design data does not break the test.
  const IdleCurrency topPrice = RoundPrice(head.node_firstUpgradeCost * IdleCurrency(factor));
  // With a top level of 0, a capped level could not be told from a region that was never upgraded.
  ASSERT_GT(top, 0);
  for (const int stored : {top, top + 1, 219, 100000, INT_MAX}) {
    SCOPED_TRACE(stored);
    Platform::Prefs::SetInt("HeadNodeUpgradeLevel", stored);
    Platform::Log::ScopedCapture log;
    // The second call checks that the log line is not repeated for the same stored value. The
    // capture is new for each value, so each one past the top has to log once again; the top
    // itself is valid and logs nothing.
    head.SetValues();
    head.SetValues();
    EXPECT_EQ(head.currentNodeUpgradeLevel, top);
    EXPECT_EQ(head.node_currentUpgradeCost, topPrice);
    EXPECT_EQ(log.Count("HeadNodeUpgradeLevel"), stored == top ? 0 : 1);
  }
}

TEST_F(OrganController, LookupsFindPartsAndNodesOfTheirOwnRegionOnly) {
  Load();
  BaseController& head = Region(Head);
  EXPECT_EQ(head.GetBodyPart(4)->uniqueId, 4);
  EXPECT_EQ(head.GetBodyPart(5), nullptr);  // a Torso id
  Node* node = head.GetNode(5);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->nodePlace_uniqueId, 4);  // set by the part carrying it
  EXPECT_EQ(node->bodyPart.Get(), &Part(Head, 4));
  EXPECT_EQ(head.GetNode(42), nullptr);
  EXPECT_EQ(Region(Torso).GetNode(1)->bodyPart.Get(), &Part(Torso, 7));
  EXPECT_EQ(Part(Head, 0).listOfNode.size(), 2u);
}

TEST_F(OrganController, AllNodesConnectedOnceEveryNodeHasAPartnerAndStaysSo) {
  Load();
  BodyPart& zero = Part(Head, 0);
  EXPECT_TRUE(Part(Head, 9).CheckAllNodeConnected());  // no nodes
  Node& a = *zero.listOfNode[0];
  Node& b = *zero.listOfNode[1];
  // One direction is not enough: b has no partner of its own yet, so the part is incomplete and
  // keeps its mask.
  a.primaryListOfNodeToConnect.push_back(&b);
  EXPECT_FALSE(zero.CheckAllNodeConnected());
  Region(Head).CheckAllNodeOfSinglePart(0);
  EXPECT_TRUE(zero.outSideMask->enabled());

  // An entry in the secondary list counts as a partner just as one in the primary list does.
  b.secondaryListOfNodeToConnect.push_back(&a);
  Region(Head).CheckAllNodeOfSinglePart(0);
  EXPECT_TRUE(zero.isConnectAllNode);
  // The part drops its reference to the mask, so the object is looked up by path below. Its
  // renderer is off while the object stays active, otherwise its child "Inside" would disappear
  // too.
  EXPECT_EQ(zero.outSideMask.Get(), nullptr);
  EXPECT_FALSE(world()
                   .Find("/Body/Head/Parts/0/OutsideMask")
                   ->GetComponent<Platform::SpriteRenderer>()
                   ->enabled());
  EXPECT_TRUE(world().Find("/Body/Head/Parts/0/OutsideMask/Inside")->activeInHierarchy());

  a.primaryListOfNodeToConnect.clear();
  EXPECT_TRUE(zero.CheckAllNodeConnected());  // never cleared
}

TEST_F(OrganController, CellPoolHandsOutEachIdleCellOnce) {
  Load();
  BodyPartResources& resources = *BodyPartResources::Instance;
  // The loaded scene has two idle cells. Both are taken here, so the third request gives null and
  // no new cell is made.
  Cell* first = resources.GetCell();
  Cell* second = resources.GetCell();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(resources.GetCell(), nullptr);
  // A cell added to the full pool is found, and a cell that frees itself comes back.
  Cell& added = world().CreateObject("Cell", resources.cellParent.Get()).AddComponent<Cell>();
  EXPECT_EQ(resources.GetCell(), &added);
  EXPECT_EQ(resources.GetCell(), nullptr);
  second->DisableThisObject();
  EXPECT_EQ(resources.GetCell(), second);

  // A cell freed by its own step comes back first; one taken meanwhile is not handed
  // out twice.
  first->DisableThisObject();
  second->DisableThisObject();
  // The flag is set directly, without GetCell, to act as a cell taken by other code after it was
  // freed. The pool must look at isUsed when it hands a cell out and not rely on the cell having
  // been freed earlier.
  second->isUsed = true;
  EXPECT_EQ(resources.GetCell(), first);
  EXPECT_EQ(resources.GetCell(), nullptr);
}

}  // namespace
}  // namespace Velmora::Testing
