// Making a connection, the line's growth and orientation, the generators' timing (new,
// rebuilt with a phase, negative delays, zero intervals), node upgrades, arrivals and
// pops, the cell pool, line masks and taps on a node.
#include <gtest/gtest.h>

#include <cmath>

#include "NetworkTestSupport.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora::Testing {
namespace {

class NodeConnection : public NetworkScene {
 protected:
  void Connect(Node& from, Node& to) { from.AddNodeToList(&to); }
  static float Interval(CellGenerator* g) { return g ? g->cellFrequency : -1; }
};

TEST_F(NodeConnection, AConnectionIsStoredBothWaysAtOnceThenTheLineGrowsAndCellsLeaveBothEnds) {
  Load();
  RunSeconds(1.3f);
  Node& torso = N(Torso, 4);
  Node& head = N(Head, 7);
  const float t = GameManager::timeRef;
  Connect(torso, head);

  const NodedataToSave torsoRecord = ReadBack(Torso, 4);
  const NodedataToSave headRecord = ReadBack(Head, 7);
  ASSERT_EQ(torsoRecord.listOfPrimaryUniqueIds.size(), 1u);
  EXPECT_EQ(torsoRecord.listOfPrimaryUniqueIds[0], (CellTimingInfo{7, t, Head}));
  ASSERT_EQ(headRecord.listOfSecondaryUniqueIds.size(), 1u);
  EXPECT_EQ(headRecord.listOfSecondaryUniqueIds[0], (CellTimingInfo{4, t, Torso}));
  EXPECT_TRUE(headRecord.listOfPrimaryUniqueIds.empty());
  EXPECT_EQ(head.secondaryListOfNodeToConnect[0].Get(), &torso);

  // The line belongs to the drawing node and grows from nothing over 0.3 s.
  ASSERT_EQ(Lines(torso).size(), 1u);
  EXPECT_TRUE(Lines(head).empty());
  Platform::Transform& line = Lines(torso)[0]->transform();
  EXPECT_LT(line.localScale().x, 0.3f);  // the first frame's step
  EXPECT_EQ(CellsLaunched(), 0);
  RunSeconds(0.15f);
  EXPECT_GT(line.localScale().x, 0);
  EXPECT_EQ(CellsLaunched(), 0);
  RunSeconds(0.2f);
  // Grown: cells flow from both ends at once, and the line ends at the partner.
  EXPECT_EQ(CellsLaunched(), 2);
  EXPECT_EQ(BusyCells(), 2);
  EXPECT_EQ(torso.listOfCellGenerator.size(), 1u);
  EXPECT_EQ(head.listOfCellGenerator.size(), 1u);
  EXPECT_EQ(static_cast<double>(LockUnlockDataHandler::totalLineConnected()), 1);
  const Platform::Vec3 tip = line.TransformPoint({1, 0, 0});
  EXPECT_NEAR(tip.x, head.transform().position().x, 1e-3);
  EXPECT_NEAR(tip.y, head.transform().position().y, 1e-3);

  // Already connected either way, or to itself: nothing new.
  const std::string torsoText = StoredRecord(Torso, 4);
  const std::string headText = StoredRecord(Head, 7);
  Connect(head, torso);
  Connect(torso, head);
  Connect(torso, torso);
  EXPECT_EQ(StoredRecord(Torso, 4), torsoText);
  EXPECT_EQ(StoredRecord(Head, 7), headText);
  EXPECT_EQ(Lines(torso).size() + Lines(head).size(), 1u);
}

TEST_F(NodeConnection, NewConnectionCellArrivesAfterTheTravelTimeBurstsForASecondAndTheNextLeavesAfterTheInterval) {
  Load();
  Node& torso = N(Torso, 4);
  Node& head = N(Head, 7);
  Connect(torso, head);
  RunUntil([] { return CellsLaunched() == 2; });
  const double nuron = Nuron();

  RunSeconds(1.9f);
  EXPECT_EQ(head.nodedataToSave.numberOfCellHit_ToThisNode, 0);
  RunSeconds(0.2f);  // 2.1 s
  EXPECT_EQ(head.nodedataToSave.numberOfCellHit_ToThisNode, 1);
  EXPECT_EQ(torso.nodedataToSave.numberOfCellHit_ToThisNode, 1);
  EXPECT_EQ(Nuron(), nuron + 2);  // one nuron per arrival
  EXPECT_EQ(BusyCells(), 2);      // bursting
  RunSeconds(0.7f);               // 2.8 s
  EXPECT_EQ(BusyCells(), 2);
  EXPECT_EQ(CellsLaunched(), 2);
  RunSeconds(0.3f);  // 3.1 s: bursts over, next cells away
  EXPECT_EQ(CellsLaunched(), 4);

  // Steady flow: the pool stops growing once it holds the most cells ever busy at once.
  RunSeconds(7);
  const std::size_t pool = EventHandler::listOfCell.size();
  RunSeconds(9);
  EXPECT_EQ(EventHandler::listOfCell.size(), pool);
}

TEST_F(NodeConnection, RebuiltConnectionsStartWithThePhaseOfTheirRecordedClock) {
  struct Case {
    float timeRef;
    float firstLaunch;  // seconds after start, travel 2 and interval 3
  };
  const Case cases[] = {
      {1.5f, 2.5f},  // counter starts at 0.5
      {4.5f, 5.5f},  // delay -2.5: interval plus the difference
      {2.0f, 0.0f},  // delay 0: at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeRef);
    EndScene();  // the last scene's nodes save as it ends
    NodedataToSave torso;
    torso.listOfPrimaryUniqueIds = {{7, c.timeRef, Head}};
    NodedataToSave head;
    head.listOfSecondaryUniqueIds = {{4, c.timeRef, Torso}};
    StoreRecord(Torso, 4, torso);
    StoreRecord(Head, 7, head);
    Platform::Prefs::DeleteKey(LockUnlockDataHandler::kTotalCellsKey);
    Load();
    // The line is rebuilt at full length at once.
    ASSERT_EQ(Lines(N(Torso, 4)).size(), 1u);
    EXPECT_GT(Lines(N(Torso, 4))[0]->transform().localScale().x, 1);
    const float took = RunUntil([] { return CellsLaunched() > 0; }, 10);
    EXPECT_NEAR(took, c.firstLaunch, 0.05f);
    EXPECT_EQ(CellsLaunched(), 2);  // both directions in step
  }
}

TEST_F(NodeConnection, AnIntervalOfZeroOrLessLaunchesEveryFrame) {
  for (float interval : {0.0f, -1.0f}) {
    SCOPED_TRACE(interval);
    EndScene();
    Platform::Prefs::DeleteKey(LockUnlockDataHandler::kTotalCellsKey);
    Load([interval] {
      for (BaseController* c : {&*GameManager::Instance->GetController(OrganOfBody::Torso),
                                &*GameManager::Instance->GetController(OrganOfBody::Head)}) {
        c->cellFrequency = interval;
        c->deductionFactor = 0;
      }
    });
    Connect(N(Torso, 4), N(Head, 7));
    RunUntil([] { return CellsLaunched() > 0; });
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(CellsLaunched(), 22);
  }
}

TEST_F(NodeConnection, AnUpgradeShortensOnlyTheUpgradedNodesIntervalAndRegrowsItsPicture) {
  Load();
  Node& torso = N(Torso, 4);
  Node& head = N(Head, 7);
  Connect(torso, head);
  Connect(torso, N(Torso, 7));
  RunSeconds(0.5f);
  EXPECT_EQ(Interval(torso.listOfCellGenerator[0].Get()), 3);
  torso.OnLevelUpgrade();
  EXPECT_EQ(torso.nodedataToSave.currentUpgradeLevel, 1);
  EXPECT_EQ(Interval(torso.listOfCellGenerator[0].Get()), 2.5f);
  EXPECT_EQ(Interval(torso.listOfCellGenerator[1].Get()), 2.5f);
  EXPECT_EQ(Interval(head.listOfCellGenerator[0].Get()), 3);  // cells towards the torso
  // The picture starts again from nothing and rests at 0.7.
  EXPECT_EQ(torso.transform().localScale().x, 0);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(torso.transform().localScale().x, 0.7f);
  torso.OnLevelUpgrade();
  torso.OnLevelUpgrade();
  EXPECT_EQ(Interval(torso.listOfCellGenerator[0].Get()), 2);
}

TEST_F(NodeConnection, ManyArrivalsWithinTwoSecondsCountAndPayEachButShowOnePop) {
  Load([] { GameManager::Instance->GetController(OrganOfBody::Torso)->cellFrequency = 0.1f; });
  Node& torso = N(Torso, 4);
  Node& head = N(Head, 7);
  std::vector<float> told;
  head.onCellHitCallback.Add([&](float count) { told.push_back(count); });
  Connect(torso, head);
  RunUntil([&] { return head.nodedataToSave.numberOfCellHit_ToThisNode >= 1; });
  const double nuron = Nuron() - 1 - torso.nodedataToSave.numberOfCellHit_ToThisNode;
  ASSERT_TRUE(head.nuronAnim);
  NuronFromNode& pop = *head.nuronAnim;
  RunUntil([&] { return head.nodedataToSave.numberOfCellHit_ToThisNode >= 10; }, 1.9f);
  EXPECT_EQ(head.nodedataToSave.numberOfCellHit_ToThisNode, 10);
  EXPECT_EQ(told, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Nuron(), nuron + 10 + torso.nodedataToSave.numberOfCellHit_ToThisNode);
  EXPECT_EQ(head.nuronAnim.Get(), &pop);
  EXPECT_EQ(EventHandler::listOfAllNurron.size(), 2u);  // one pop each for the two nodes
  EXPECT_TRUE(pop.isFadeRegistered);  // still the first pop, a second into it
  EXPECT_FALSE(pop.isScaleRegistered);
  EXPECT_TRUE(head.isRunningNuron);
}

TEST_F(NodeConnection, PopHoldEndsTwoSecondsAfterItStartsOrWhenTheNodeGoesInactive) {
  Load();
  Node& head = N(Head, 7);
  head.PlayNuronAnim();
  ASSERT_TRUE(head.isRunningNuron);
  for (int frame = 1; frame < 20; ++frame) Frame(0.1f);
  EXPECT_TRUE(head.isRunningNuron) << "after 1.9 s";
  Frame(0.1f);
  EXPECT_FALSE(head.isRunningNuron) << "after 2 s";
  head.PlayNuronAnim();  // a new hold from now, not from the first
  Frame(1.5f);
  EXPECT_TRUE(head.isRunningNuron);
  Frame(0.5f);
  EXPECT_FALSE(head.isRunningNuron);

  head.PlayNuronAnim();
  head.gameObject().SetActive(false);
  EXPECT_FALSE(head.isRunningNuron);
  head.gameObject().SetActive(true);
  Frame(0.1f);
  EXPECT_FALSE(head.isRunningNuron);
  head.PlayNuronAnim();  // the old hold is gone: the new one runs its full time
  Frame(1.9f);
  EXPECT_TRUE(head.isRunningNuron);
}

TEST_F(NodeConnection, APooledCellLaunchedTowardsAnotherNodeCreditsThatNode) {
  Load([] {
    GameManager::Instance->GetController(OrganOfBody::Torso)->cellFrequency = 100;
    GameManager::Instance->GetController(OrganOfBody::Head)->cellFrequency = 100;
  });
  Node& torso = N(Torso, 4);
  Node& head = N(Head, 7);
  Connect(torso, head);
  RunSeconds(4);  // both first cells have arrived and are free again
  ASSERT_EQ(BusyCells(), 0);
  const std::size_t pool = EventHandler::listOfCell.size();
  Node& hand = N(LeftHand, 12);
  // A generator of the torso node towards the hand: no new cell, the hand gets the hit.
  torso.CreateCellGenerator(&hand, 0);
  EXPECT_EQ(EventHandler::listOfCell.size(), pool);
  RunSeconds(2.1f);
  EXPECT_EQ(hand.nodedataToSave.numberOfCellHit_ToThisNode, 1);
  EXPECT_EQ(head.nodedataToSave.numberOfCellHit_ToThisNode, 1);

  // With every pooled cell busy a launch grows the pool by one.
  for (Cell* cell : EventHandler::listOfCell) cell->isUsed = true;
  torso.listOfCellGenerator.back()->InstantiateCells();
  EXPECT_EQ(EventHandler::listOfCell.size(), pool + 1);
}

TEST_F(NodeConnection, WithoutTemplatesConnectionsStillWorkAndOneLineIsLogged) {
  withTemplates_ = false;
  Platform::Log::ScopedCapture log;
  Load();
  Connect(N(Torso, 4), N(Head, 7));
  Connect(N(Torso, 7), N(Head, 8));
  RunSeconds(2.5f);
  EXPECT_EQ(N(Head, 7).nodedataToSave.numberOfCellHit_ToThisNode, 1);
  EXPECT_TRUE(Lines(N(Torso, 4)).empty());
  EXPECT_LE(log.Count("no line template"), 1);
}

TEST_F(NodeConnection, ALineTouchingAnIncompletePartLosesItsMaskWhenThatPartCompletes) {
  Load();
  Node& h7 = N(Head, 7);
  Node& h8 = N(Head, 8);
  Node& t4 = N(Torso, 4);
  Node& t7 = N(Torso, 7);
  Connect(h8, t4);  // neither part complete
  RunSeconds(0.5f);
  Platform::GameObject& across = *Lines(h8)[0];
  EXPECT_EQ(across.name(), "ConnectionLine");
  EXPECT_TRUE(HasMask(across));

  Connect(h7, h8);  // completes Head part 0: a line inside it needs no mask
  RunSeconds(0.5f);
  EXPECT_EQ(Lines(h7)[0]->name(), "CompletedLine");
  EXPECT_TRUE(HasMask(across));  // the torso part is still incomplete
  EXPECT_TRUE(Part(Head, 0).isConnectAllNode);

  // Completing the torso part by a line that does not touch the head part still frees
  // the line the head node drew.
  Connect(t7, t4);
  RunSeconds(0.2f);
  EXPECT_TRUE(HasMask(across));  // the line is still growing
  RunSeconds(0.3f);
  EXPECT_FALSE(HasMask(across));
  EXPECT_TRUE(h8.lineWithSpriteMask.empty());
  EXPECT_TRUE(t4.lineWithSpriteMask.empty());
}

TEST_F(NodeConnection, ATapOpensTheUpgradePopupOnlyOnceTheTapTutorialAllowsIt) {
  Load();
  auto& prefsObject = world().CreateObject("TutorialPrefs");
  TutorialPrefs& prefs = prefsObject.AddComponent<TutorialPrefs>();
  Node& a = N(Head, 7);
  Node& b = N(Torso, 4);
  a.LinkMethod_OnClickOnNode();
  b.LinkMethod_OnClickOnNode();
  std::vector<Node*> opened;
  Node::onEnableNodeUpgradeAtNode.Add([&](Node& node) { opened.push_back(&node); });

  a.OnClickOnNode_action();  // the step has not started
  EXPECT_TRUE(opened.empty());

  prefs.isTapOnNodeTutoRunning = true;
  a.OnClickOnNode_action();  // completes the step and opens the popup
  EXPECT_EQ(opened, std::vector<Node*>{&a});
  EXPECT_TRUE(TutorialPrefs::IsTapOnNodeTutoDone());

  prefs.isRunningAnyTuto = true;
  b.OnClickOnNode_action();
  EXPECT_EQ(opened.size(), 1u);
  prefs.isRunningAnyTuto = false;
  prefs.isTapOnNodeTutoRunning = false;
  b.OnClickOnNode_action();  // every node has switched to the after-tutorial tap
  EXPECT_EQ(opened, (std::vector<Node*>{&a, &b}));
}

}  // namespace
}  // namespace Velmora::Testing
