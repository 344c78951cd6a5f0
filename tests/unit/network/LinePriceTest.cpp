// The drag's order of nodes, its price, the line's colour state, the price label and the
// release check, driven directly on the play field's managers.
#include <vector>

#include "PlayFieldTestSupport.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Velmora {
namespace {

// Fixture that loads a play field for each test. The tests call the managers in the order a drag
// would: Drag fills the line manager's node list, CalculateConnectionCost prices that list, and
// CheckAndDrawFinalLine settles the release. The expected prices rest on Head costing 3 per unit
// and Torso 4.
class LinePrice : public Testing::PlayFieldScene {
 protected:
  void SetUp() override {
    // Goes into the store before the load, so the scene is built with the tutorial already
    // recorded as done.
    StoreTutorialDone();
    Load();
  }
  // Adds to whatever the manager's list already holds, so a test that drags twice has to clear the
  // list in between.
  void Drag(std::vector<Node*> nodes) {
    for (Node* node : nodes) Lines().AddNodeToLineDrawingList(*node);
  }
  Platform::RectTransform& Label() { return *PlayUI().connectionCostUIRef; }
  // Counts by name and ignores whether a pop is active. Finished pops still count, which lets a
  // test tell a reused pop from a new copy.
  int PopCount() {
    int pops = 0;
    for (Platform::Transform* child : PlayUI().gamePlayPanel->children()) {
      pops += child->gameObject().name() == "NotEnoughNuron" ? 1 : 0;
    }
    return pops;
  }
};

TEST_F(LinePrice, NodesJoinInOrderOfDistanceFromTheStartAndTiesGoBehind) {
  Node& s = N(Head, 0);
  Node& b = N(Head, 1);     // 1 from s
  Node& c = N(Head, 2);     // 2 from s
  Node& tie = N(Head, 6);   // 1 from s, like b
  // c is appended second, b (1) goes in ahead of c (2), tie (1) lands behind b but still ahead of
  // c, and the repeated b adds nothing.
  Drag({&s, &c, &b, &tie, &b});
  EXPECT_EQ(Lines().listOfNodeToLineDraw, (std::vector<Node*>{&s, &b, &tie, &c}));

  // Distances count from whichever node came first, which never moves; the second is
  // appended whatever its distance.
  Lines().listOfNodeToLineDraw.clear();
  // Measured from c, s is 2 away and b is 1, so b slips in between although s was appended first.
  Drag({&c, &s, &b});
  EXPECT_EQ(Lines().listOfNodeToLineDraw, (std::vector<Node*>{&c, &b, &s}));

  Lines().RemoveNodeFromLineDrawingList(b);
  // Removing a node that is no longer in the list leaves the list as it is.
  Lines().RemoveNodeFromLineDrawingList(b);
  EXPECT_EQ(Lines().listOfNodeToLineDraw, (std::vector<Node*>{&c, &s}));
}

TEST_F(LinePrice, PriceSumsTheNewPairsAtTheTruncatedMeanOfTheRegionsPerUnitPrices) {
  Node& s = N(Head, 0);
  Node& b = N(Head, 1);
  Node& c = N(Head, 2);
  Node& torso = N(Torso, 0);  // 10 below s; 3 and 4 per unit make 3, not 3.5
  struct Case {
    const char* what;
    std::vector<Node*> drag;
    std::vector<Platform::ObjectRef<Node>> Node::*list;  // where b already holds its neighbour, if anywhere
    float price;
  };
  // Across regions, (3 + 4) / 2 truncates to 3, and 10 units make 30. Two new pairs cost 3 + 3 =
  // 6. Once s and b are connected, in either direction, only the pair b to c is charged, leaving
  // 3.
  const Case cases[] = {
      {"one node", {&s}, nullptr, 0},
      {"across regions", {&s, &torso}, nullptr, 30},
      {"two new pairs", {&s, &b, &c}, nullptr, 6},
      {"b drew to s before", {&s, &b, &c}, &Node::primaryListOfNodeToConnect, 3},
      {"s drew to b before", {&s, &b, &c}, &Node::secondaryListOfNodeToConnect, 3},
  };
  for (const Case& k : cases) {
    // The nodes and the manager outlive a case, so an earlier connection would otherwise make a
    // later case cheaper.
    Lines().listOfNodeToLineDraw.clear();
    b.primaryListOfNodeToConnect.clear();
    b.secondaryListOfNodeToConnect.clear();
    s.primaryListOfNodeToConnect.clear();
    s.secondaryListOfNodeToConnect.clear();
    if (k.list) {
      // A connection is held by both ends: b's entry and s's reverse entry.
      (b.*k.list).emplace_back(&s);
      // The far end files the link in the opposite list: primary at b means secondary at s, and
      // the other way round.
      auto reverse = k.list == &Node::primaryListOfNodeToConnect
                         ? &Node::secondaryListOfNodeToConnect
                         : &Node::primaryListOfNodeToConnect;
      (s.*reverse).emplace_back(&b);
    }
    Drag(k.drag);
    EXPECT_FLOAT_EQ(Lines().CalculateConnectionCost(), k.price) << k.what;
  }
}

TEST_F(LinePrice, ColourStateFollowsItsTableAndForbiddenGroundOutranksAnAffordablePrice) {
  using D = DraggedLineType;
  using M = LineMatType;
  struct Case {
    D before;
    D request;
    M colour;
    D after;
  };
  // An affordable price asks for white but is refused on forbidden ground, so both colour and
  // state stay put. None and NoNeedToCheckNuron do lift that state.
  const Case cases[] = {
      {D::DraggedLine_Collided_InValid_Area, D::None, M::WhiteDotted, D::None},
      {D::DraggedLine_Collided_InValid_Area, D::NoNeedToCheckNuron, M::WhiteDotted,
       D::NoNeedToCheckNuron},
      {D::NoNeedToCheckNuron, D::DraggedLine_EnoughNuron, M::WhiteDotted,
       D::DraggedLine_EnoughNuron},
      {D::DraggedLine_NotEnoughNuron, D::DraggedLine_EnoughNuron, M::WhiteDotted,
       D::DraggedLine_EnoughNuron},
      {D::DraggedLine_Collided_InValid_Area, D::DraggedLine_EnoughNuron, M::RedDotted,
       D::DraggedLine_Collided_InValid_Area},
      {D::DraggedLine_EnoughNuron, D::DraggedLine_NotEnoughNuron, M::RedDotted,
       D::DraggedLine_NotEnoughNuron},
      {D::NoNeedToCheckNuron, D::DraggedLine_Collided_InValid_Area, M::RedDotted,
       D::DraggedLine_Collided_InValid_Area},
  };
  for (const Case& k : cases) {
    Lines().UpdateDraggedLine(k.before);
    Lines().UpdateDraggedLine(k.request);
    EXPECT_EQ(Lines().currentLineType, k.colour)
        << static_cast<int>(k.before) << " then " << static_cast<int>(k.request);
    EXPECT_EQ(Lines().draggedLineType, k.after)
        << static_cast<int>(k.before) << " then " << static_cast<int>(k.request);
  }
}

TEST_F(LinePrice, LabelShowsTheWholePriceAtTheNodeRedWithTheCrossWhenTheBalanceIsBelowIt) {
  Node& s = N(Head, 0);
  struct Case {
    double balance;
    float price;
    const char* text;
    bool red;
  };
  // The digits are cut, not rounded, while the comparison uses the full price: a balance of 30
  // against 30.9 shows "30" and is still red.
  const Case cases[] = {
      {500, 30.9f, "30", false},
      {30.9, 30.9f, "30", false},  // exactly the price still counts as enough here
      {30, 30.9f, "30", true},
      {0.2, 0.5f, "", true},       // a price below 1 shows no digits but still compares
      {1, 0.5f, "", false},
  };
  for (const Case& k : cases) {
    SetNuron(IdleCurrency(k.balance));
    PlayUI().EnableConnectionCostAtNode(s.transform(), k.price);
    EXPECT_EQ(PlayUI().costText->text(), k.text) << k.balance << " for " << k.price;
    EXPECT_EQ(PlayUI().cross_ConnectionCost->activeSelf(), k.red) << k.balance;
    EXPECT_EQ(PlayUI().costText->color,
              (k.red ? Platform::Color{1, 0, 0, 1} : Platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(Lines().currentLineType, k.red ? LineMatType::RedDotted : LineMatType::WhiteDotted);
    EXPECT_FALSE(PlayUI().isDisabled);
  }
  // 2 world units left of the centre is 192 screen pixels, 384 canvas units.
  const Platform::Vec2 at = Label().anchoredPosition();
  EXPECT_NEAR(at.x, -384, 1e-3);
  EXPECT_NEAR(at.y, 0, 1e-3);
  RunSeconds(0.25f);
  EXPECT_FLOAT_EQ(Label().transform().localScale().x, 1);
}

TEST_F(LinePrice, NoPriceShowsNoLabel) {
  SetNuron(IdleCurrency(0.0));
  Lines().UpdateDraggedLine(DraggedLineType::NoNeedToCheckNuron);
  // Even with a balance of 0, a price of zero or less must return before the balance check,
  // leaving the line's state untouched.
  for (float price : {0.0f, -1.0f}) {
    PlayUI().EnableConnectionCostAtNode(N(Head, 0).transform(), price);
    EXPECT_EQ(Lines().draggedLineType, DraggedLineType::NoNeedToCheckNuron);
    EXPECT_EQ(Label().transform().localScale().x, 0);
  }
}

TEST_F(LinePrice, HidingShrinksTheLabelWhiteAgainAndAShowDuringTheShrinkWins) {
  SetNuron(IdleCurrency(0.0));
  Node& s = N(Head, 0);
  PlayUI().EnableConnectionCostAtNode(s.transform(), 12);
  RunSeconds(0.25f);
  PlayUI().DisableConnectionCostAtNode();
  // The line turns white at once, without waiting for the shrink to end.
  EXPECT_EQ(Lines().currentLineType, LineMatType::WhiteDotted);
  RunSeconds(0.1f);
  PlayUI().EnableConnectionCostAtNode(s.transform(), 12);  // back on a node mid-shrink
  // Long enough for the interrupted shrink to have run out, so its ending would show here if it
  // still took effect.
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(Label().transform().localScale().x, 1);
  EXPECT_FALSE(PlayUI().isDisabled);

  PlayUI().DisableConnectionCostAtNode();
  RunSeconds(0.25f);
  EXPECT_FLOAT_EQ(Label().transform().localScale().x, 0);
  EXPECT_TRUE(PlayUI().isDisabled);
  // A hidden label is scaled to zero and flagged by isDisabled; its object stays active.
  EXPECT_TRUE(Label().gameObject().activeSelf());
}

// Release is stricter than the label: a balance equal to the price counts as enough for the
// label's colour but is refused here.
TEST_F(LinePrice, ReleaseWithoutABalanceAboveThePricePopsAndPaysNothing) {
  int fails = 0;
  GamePlayUI::onNodeConnectionFail.Add([&fails] { ++fails; });
  Node& s = N(Head, 0);
  Node& b = N(Head, 1);
  Drag({&s, &b});
  const float price = Lines().CalculateConnectionCost();
  ASSERT_FLOAT_EQ(price, 3);
  struct Case {
    double balance;
    bool pops;
  };
  for (const Case k : {Case{3, true}, Case{0, true}}) {
    SetNuron(IdleCurrency(k.balance));
    PlayUI().CheckAndDrawFinalLine(b);
    EXPECT_DOUBLE_EQ(Nuron(), k.balance);
    EXPECT_TRUE(s.primaryListOfNodeToConnect.empty());
  }
  EXPECT_EQ(fails, 2);
  // No frame runs between the two releases, so the first pop is still showing when the second is
  // needed and a second copy is made.
  EXPECT_EQ(PopCount(), 2);
  // The lookup is guarded so that a missing pop fails the assertion below instead of dereferencing
  // null.
  Platform::GameObject* pop = PlayUI().gamePlayPanel->Find("NotEnoughNuron")
                                  ? &PlayUI().gamePlayPanel->Find("NotEnoughNuron")->gameObject()
                                  : nullptr;
  ASSERT_NE(pop, nullptr);
  const Platform::Vec2 start = pop->GetComponent<Platform::RectTransform>()->anchoredPosition();
  // b lies 1 unit left of the centre: 96 pixels, or 192 canvas units.
  EXPECT_NEAR(start.x, -192 * 2 + 96 * 2, 1e-3);  // at b, one unit right of s
  RunSeconds(1.1f);
  EXPECT_FALSE(pop->activeSelf());  // risen and faded

  // A finished pop is shown again when the next one comes: no new copy.
  PlayUI().CheckAndDrawFinalLine(b);
  Frame();
  EXPECT_EQ(PopCount(), 2);
  EXPECT_TRUE(pop->activeSelf());
}

// The balance of 500 far exceeds the price of 3, so only the forbidden-ground state can stop the
// payment. Unlike a release that lacks the money, this one also raises no fail event.
TEST_F(LinePrice, ARedLineTakesNoPaymentAndShowsNoPop) {
  int fails = 0;
  GamePlayUI::onNodeConnectionFail.Add([&fails] { ++fails; });
  Drag({&N(Head, 0), &N(Head, 1)});
  SetNuron(IdleCurrency(500.0));
  Lines().UpdateDraggedLine(DraggedLineType::DraggedLine_Collided_InValid_Area);
  PlayUI().CheckAndDrawFinalLine(N(Head, 1));
  EXPECT_DOUBLE_EQ(Nuron(), 500);
  EXPECT_EQ(fails, 0);
  EXPECT_EQ(PopCount(), 0);
}

}  // namespace
}  // namespace Velmora
