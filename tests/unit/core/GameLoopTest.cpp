// The game manager's clocks, lookups over the controllers, and the per-frame dispatcher.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/EventHandler.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrencyPrefs.h"
#include "network/Cell.h"
#include "network/Node.h"
#include "network/NuronFromNode.h"
#include "app/GameComponents.h"
#include "support/FreshGame.h"
#include "support/MemoryStore.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/LockUnlockDataHandler.h"

using namespace Velmora;

namespace {

// Builds a game manager and its progression holder by hand in an empty world. Regions are added by
// the tests that need them, so the clock tests run without any.
class GameLoopTest : public ::testing::Test, private Testing::FreshGame {
 protected:
  void SetUp() override {
    auto& root = world_.CreateObject("GameManager");
    gm_ = &root.AddComponent<GameManager>();
    progression_ = &root.AddComponent<LockUnlockDataHandler>();
    gm_->lockUnlockDataHandler = progression_;
    // Counts the one-second ticks, which the manager announces through onOperate.
    gm_->onOperate.Add([this] { ++ticks_; });
  }

  // A region with parts; each part gets nodes with the given ids.
  BaseController& AddRegion(OrganOfBody organ,
                            std::vector<std::pair<int, std::vector<int>>> parts, int level = 1) {
    auto& obj = world_.CreateObject(std::string(OrganName(organ)));
    auto& c = obj.AddComponent<BaseController>();
    c.organType = organ;
    for (auto& [partId, nodeIds] : parts) {
      auto& partObj = world_.CreateObject(std::to_string(partId), &obj.transform());
      auto& part = partObj.AddComponent<BodyPart>();
      part.uniqueId = partId;
      part.partplace = organ;
      part.leveltoUnlockThisPart = level;
      for (int id : nodeIds) {
        auto& nodeObj = world_.CreateObject("n" + std::to_string(id), &partObj.transform());
        auto& node = nodeObj.AddComponent<Node>();
        node.uniqueId = id;
        node.nodePlace = organ;
        // Nodes and parts enter their lists in the order of the arguments, and the lookup tests
        // depend on that order.
        part.listOfNode.push_back(&node);
      }
      c.allpartsInfo.push_back(&part);
    }
    // The position in this list matters, because GetController finds a region by its place and not
    // by its organ field.
    gm_->listOfController.push_back({organ, &c});
    return c;
  }
  // Regions are added in the order of the enum values 1 to 6, as the lookup by position requires.
  // Both hands share level 3 and both legs level 4, which gives the level test two regions with
  // equal part ids.
  void AddAllRegions() {
    AddRegion(OrganOfBody::Head, {{0, {0, 1}}, {1, {2, 3}}});
    AddRegion(OrganOfBody::Torso, {{0, {0, 1}}}, 2);
    AddRegion(OrganOfBody::LeftHand, {{0, {5}}}, 3);
    AddRegion(OrganOfBody::RightHand, {{0, {5}}}, 3);
    AddRegion(OrganOfBody::LeftLeg, {{0, {7}}}, 4);
    AddRegion(OrganOfBody::RightLeg, {{0, {7}}}, 4);
  }
  // Turns a node list into text such as "Head:0 Head:3", so one string comparison checks region,
  // id and order together.
  static std::string Describe(const std::vector<Node*>& nodes) {
    std::string s;
    for (Node* n : nodes) {
      if (!s.empty()) s += ' ';
      s += std::string(OrganName(n->nodePlace)) + ":" + std::to_string(n->uniqueId);
    }
    return s;
  }

  // Members are destroyed in reverse order, so the world and its components go before the store.
  // The reference world_ has to come after scopedWorld_, from which it is initialised.
  Testing::ScopedMemoryStore store_;
  Platform::ScopedWorld scopedWorld_;
  Platform::World& world_ = scopedWorld_.world();
  GameManager* gm_ = nullptr;
  LockUnlockDataHandler* progression_ = nullptr;
  int ticks_ = 0;
};

}  // namespace

TEST_F(GameLoopTest, OneSecondTickDoesNotCatchUpAfterALongFrame) {
  gm_->StepClocks(0.5f);
  gm_->StepClocks(0.5f);
  EXPECT_EQ(ticks_, 0);  // the tick is tested before the frame's time is added
  // The clock stands at 1.0 from the two half seconds, so this call ticks first, restarts the
  // clock and then adds 2.5.
  gm_->StepClocks(2.5f);
  EXPECT_EQ(ticks_, 1);
  EXPECT_FLOAT_EQ(gm_->timeRef_1_sec, 2.5f);
  gm_->StepClocks(0.1f);
  EXPECT_EQ(ticks_, 2);  // exactly one tick for the long frame; the surplus is dropped
  EXPECT_FLOAT_EQ(gm_->timeRef_1_sec, 0.1f);
  gm_->StepClocks(0.1f);
  EXPECT_EQ(ticks_, 2);
}

TEST_F(GameLoopTest, PhaseClockRunsPastFiveByOneFrameThenRestarts) {
  // The clock is static, so the test sets its start itself. At 4.0 the limit of 5 is not reached
  // and the frame is added, giving 6.5; the next call finds it past 5, restarts at 0 and adds
  // 0.25.
  GameManager::timeRef = 4.0f;
  gm_->StepClocks(2.5f);
  EXPECT_FLOAT_EQ(GameManager::timeRef, 6.5f);
  gm_->StepClocks(0.25f);
  EXPECT_FLOAT_EQ(GameManager::timeRef, 0.25f);
}

// Woken when its region's Init switches the region's nodes on, that is from InitAllController.
struct SetUpProbe : Platform::Component {
  bool seen = false;
  bool currenciesSetUp = false;
  bool progressionSetUp = false;
  // Takes a snapshot at the moment of waking. Filled display strings are the sign that a holder
  // has run its set-up and does not merely exist.
  void OnEnable() override {
    seen = true;
    currenciesSetUp =
        GameCurrencyHandler::Instance && !GameCurrencyHandler::Instance->nuronString.empty();
    LockUnlockDataHandler* progression = LockUnlockDataHandler::Current();
    progressionSetUp = progression && !progression->levelUpText.empty();
  }
};

// The game manager comes first in the scene, as in the game; the currency holder last.
TEST_F(GameLoopTest, RegionsAreSetUpAfterTheCurrencyAndProgressionHolders) {
  BindIdleCurrencyToPrefs();
  BaseController& head = AddRegion(OrganOfBody::Head, {{0, {0}}});
  auto& nodes = world_.CreateObject("Nodes", &head.transform());
  // Switched off before the probe is added below it, so that OnEnable cannot run at creation and
  // waits for the region's Init.
  nodes.SetActive(false);
  head.nodeMainRoot = nodes;
  SetUpProbe& probe = world_.CreateObject("Probe", &nodes.transform()).AddComponent<SetUpProbe>();
  // Created after the region, so plain scene order would set it up too late; the order has to come
  // from the manager.
  world_.CreateObject("GameCurrencyHandler").AddComponent<GameCurrencyHandler>();

  Platform::RunFrame(world_, 1.0f / 60);
  // A probe that never woke would also leave both flags false, so this is checked first and stops
  // the test.
  ASSERT_TRUE(probe.seen);
  EXPECT_TRUE(probe.currenciesSetUp);
  EXPECT_TRUE(probe.progressionSetUp);
}

TEST_F(GameLoopTest, GetControllerGoesByPosition) {
  AddAllRegions();
  for (int i = 1; i <= 6; ++i) {
    auto organ = static_cast<OrganOfBody>(i);
    ASSERT_NE(gm_->GetController(organ), nullptr);
    EXPECT_EQ(gm_->GetController(organ)->organType, organ);
  }
  // None and 7 lie just outside the six positions and give null instead of reading past the list.
  EXPECT_EQ(gm_->GetController(OrganOfBody::None), nullptr);
  EXPECT_EQ(gm_->GetController(static_cast<OrganOfBody>(7)), nullptr);
}

TEST_F(GameLoopTest, GetListOfNodeFollowsSceneOrderWithinEachRegion) {
  AddAllRegions();
  using T = CellTimingInfo;
  struct Case {
    std::vector<CellTimingInfo> targets;
    std::string nodes;
  };
  // The order of the targets does not affect the result, and two timings of one node give that
  // node once. Head comes before the legs, and the right hand or leg comes before the left. A
  // target with no region or an unknown id adds nothing.
  const Case cases[] = {
      {{}, ""},
      {{T{3, 0, OrganOfBody::Head}, T{0, 0, OrganOfBody::Head}}, "Head:0 Head:3"},
      {{T{1, 0, OrganOfBody::Head}, T{1, 1, OrganOfBody::Head}}, "Head:1"},
      {{T{0, 0, OrganOfBody::Torso}}, "Torso:0"},
      {{T{5, 0, OrganOfBody::LeftHand}, T{5, 0, OrganOfBody::RightHand}},
       "RightHand:5 LeftHand:5"},
      {{T{7, 0, OrganOfBody::LeftLeg}, T{7, 0, OrganOfBody::RightLeg}, T{0, 0, OrganOfBody::Head}},
       "Head:0 RightLeg:7 LeftLeg:7"},
      {{T{0, 0, OrganOfBody::None}, T{9, 0, OrganOfBody::Head}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(gm_->GetListOfNode(c.targets)), c.nodes);
  }
}

TEST_F(GameLoopTest, GetIdsOfUnlockLevelListsPartsOfTheCurrentLevel) {
  AddAllRegions();
  progression_->SetCurrentLevel(3);
  // Level 3 opens part 0 in both hands. The ids are not merged, so 0 appears twice.
  EXPECT_EQ(gm_->GetIdsOfUnlockLevel(), (std::vector<int>{0, 0}));
  progression_->SetCurrentLevel(9);
  EXPECT_TRUE(gm_->GetIdsOfUnlockLevel().empty());
}

namespace {

// Log shared by the recording classes below. Each call appends a short mark, so one string shows
// the order across pops, cells and callbacks. It outlives a test, which therefore clears it first.
std::string gCalls;

// Replaces the real movement by flag changes. Each step clears its own flag and sets that of the
// next, so a dispatcher that tests move, scale and fade in this order takes a cell through all
// three in one pass.
struct RecordingCell : Cell {
  char name;
  std::function<void()> onMove;
  explicit RecordingCell(char n) : name(n) {}
  // Arrival in this frame: travel ends and the confetti starts at once.
  void MoveCells() override {
    gCalls += std::string(1, name) + "m ";
    isMoving = false;
    isScalling = true;
    if (onMove) onMove();
  }
  void ScaleUpConfettie() override {
    gCalls += std::string(1, name) + "s ";
    isScalling = false;
    isFadding = true;
  }
  void FadeUpConfettie() override {
    gCalls += std::string(1, name) + "f ";
    isFadding = false;
  }
};

// Changes no state, so it is called again in every pass while it stays in the list.
struct RecordingPop : NuronFromNode {
  void DoScale() override { gCalls += "pd "; }
  void Fade() override { gCalls += "pf "; }
};

}  // namespace

TEST_F(GameLoopTest, DispatcherRunsCallbacksThenPopsThenCellsInOnePass) {
  gCalls.clear();
  auto& obj = world_.CreateObject("Dispatch");
  auto& handler = obj.AddComponent<EventHandler>();
  handler.Step();  // empty lists and callbacks are fine
  EXPECT_EQ(gCalls, "");

  auto& a = obj.AddComponent<RecordingCell>('a');
  auto& b = obj.AddComponent<RecordingCell>('b');
  auto& c = obj.AddComponent<RecordingCell>('c');
  auto& pop = obj.AddComponent<RecordingPop>();
  EventHandler::listOfAllNurron.push_back(&pop);
  // A cell released by a per-frame callback is stepped in the same frame; one appended
  // while the cells are stepped waits for the next frame.
  EventHandler::OnUpdateCalled.Add([&] {
    gCalls += "u ";
    if (EventHandler::listOfCell.empty()) EventHandler::listOfCell.push_back(&a);
  });
  EventHandler::OnNodeUpgradeUIEnable.Add([] { gCalls += "n "; });
  // Appends to the list while the dispatcher is walking through it, which may move the list's
  // storage.
  a.onMove = [&] {
    a.onMove = nullptr;
    c.isMoving = true;
    EventHandler::listOfCell.push_back(&c);
  };
  a.isMoving = true;
  b.isFadding = true;  // not in the list: never stepped
  handler.Step();
  // Cell a joins through the callback before the cells are stepped, so it runs in full. Cell c is
  // already in the list by now but left no mark, because the pass covers the count of 1 taken
  // before it was added.
  EXPECT_EQ(gCalls, "u n pd pf am as af ");
  EXPECT_EQ(handler.cellCount, 1);
  gCalls.clear();
  handler.Step();
  // Cell a is still listed, which makes the count 2, but its flags are all off and it leaves no
  // mark.
  EXPECT_EQ(gCalls, "u n pd pf cm cs cf ");
  EXPECT_EQ(handler.cellCount, 2);
}
