// A drag on the real game scene through the input layer, as a finger gives it: across two
// nodes onto a third, paying only for the pairs not yet connected, storing both ends'
// records, and cells flowing both ways once the lines have grown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "FingerOnHeadTest.h"
#include "StoreSnapshot.h"
#include "app/GameSession.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "network/LineManager.h"
#include "network/Node.h"
#include "network/PanZoom.h"
#include "platform/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Transform.h"
#include "progression/LockUnlockDataHandler.h"

using namespace Velmora;
using Platform::PointerAction;
using Platform::Vec2;
using Platform::Vec3;

namespace {

class LineDragFlow : public Testing::FingerOnHeadTest {
 protected:
  // The head's top fills the view.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartOnHead(2)); }

  BodyPart& HeadPart(int id) { return *Head().GetBodyPart(id); }
  // Down on the first point, moves through the rest, up on the last.
  void Drag(const std::vector<Vec2>& path) {
    Finger(PointerAction::Down, path.front());
    for (std::size_t i = 1; i < path.size(); ++i) Finger(PointerAction::Move, path[i]);
    Finger(PointerAction::Up, path.back());
    game_->Frame(kDt);
  }
  // From `from` off the node onto free ground, then in steps to `to`, resting on it.
  std::vector<Vec2> Path(Node& from, Node& to, Vec2 offGround) {
    std::vector<Vec2> path{At(from), offGround};
    for (int i = 1; i <= 8; ++i) path.push_back(offGround + (At(to) - offGround) * (i / 8.0f));
    path.push_back(At(to) + Vec2(1, 0));
    return path;
  }
  static double Nuron() { return GameCurrencyHandler::nuron().RealValue(); }
  Testing::StoreSnapshot Saved() {
    game_->store().Flush();
    return Testing::ReadStore(game_->store().DatabasePath());
  }
  static float PairPrice(Node& a, Node& b) {
    const int perUnit =
        GameManager::Instance->GetController(OrganOfBody::Head)->connectionCostPerUnit;
    return Vec3::Distance(a.transform().position(), b.transform().position()) *
           static_cast<float>(perUnit);
  }

};

}  // namespace

TEST_F(LineDragFlow, DragAcrossTwoNodesConnectsThreePairsPayingOnlyTheNewOnes) {
  // Open the head parts either side of part 0: level 2, enough nuron, a tap on each
  // picture (an in-world button).
  Platform::Prefs::SetInt(LockUnlockDataHandler::kCurrentLevelKey, 2);
  GameCurrencyHandler::Instance->UpdateNuronCurrency(IdleCurrency(1e6), false);
  for (int part : {2, 3}) {
    const Vec2 picture = Screen(HeadPart(part).partImage->transform().position());
    Finger(PointerAction::Down, picture);
    Finger(PointerAction::Up, picture);
    game_->RunSeconds(0.5, kDt);
    ASSERT_EQ(HeadPart(part).partState, PartState::Unlock) << "part " << part;
  }
  Node& s = HeadNode(7);   // part 2
  Node& b = HeadNode(1);   // part 0, on the straight way from s to d
  Node& c = HeadNode(2);   // part 0, farther along
  Node& d = HeadNode(10);  // part 3

  // b to c first, so the long drag finds that pair connected.
  Drag(Path(b, c, At(b) + (At(c) - At(b)) * 0.45f));
  game_->RunSeconds(0.5, kDt);
  ASSERT_TRUE(b.HasPartner(c));

  const double before = Nuron();
  const IdleCurrency balance = GameCurrencyHandler::nuron();
  const float price = PairPrice(s, b) + PairPrice(c, d);
  const Vec2 off = At(s) + (At(b) - At(s)) * 0.5f;
  std::vector<Vec2> path = Path(s, d, off);
  Finger(PointerAction::Down, path.front());
  for (std::size_t i = 1; i < path.size(); ++i) Finger(PointerAction::Move, path[i]);
  EXPECT_EQ(LineManager::Instance->listOfNodeToLineDraw, (std::vector<Node*>{&s, &b, &c, &d}));
  Finger(PointerAction::Up, path.back());
  EXPECT_NEAR(before - Nuron(), price, price * 1e-5);
  EXPECT_TRUE(s.HasPartner(b));
  EXPECT_TRUE(c.HasPartner(d));
  EXPECT_FALSE(s.HasPartner(d));

  game_->RunSeconds(0.5, kDt);  // the lines grow
  Testing::StoreSnapshot saved = Saved();
  EXPECT_EQ(saved["totalLineConnected"], "3-0");
  EXPECT_EQ(saved["nuron_currency"], IdleCurrency::StoredForm(balance - IdleCurrency(price)));
  struct Pair {
    Node* from;
    Node* to;
  };
  for (const Pair& p : {Pair{&s, &b}, Pair{&b, &c}, Pair{&c, &d}}) {
    const auto from = nlohmann::json::parse(saved["nodedata_Head_" + std::to_string(p.from->uniqueId)]);
    const auto to = nlohmann::json::parse(saved["nodedata_Head_" + std::to_string(p.to->uniqueId)]);
    const nlohmann::json* primary = nullptr;
    for (const auto& e : from["listOfPrimaryUniqueIds"]) {
      if (e["uniqueId"] == p.to->uniqueId) primary = &e;
    }
    const nlohmann::json* secondary = nullptr;
    for (const auto& e : to["listOfSecondaryUniqueIds"]) {
      if (e["uniqueId"] == p.from->uniqueId) secondary = &e;
    }
    ASSERT_TRUE(primary && secondary) << p.from->uniqueId << " to " << p.to->uniqueId;
    EXPECT_EQ((*primary)["timeRef"], (*secondary)["timeRef"]);
    EXPECT_EQ((*primary)["nodePlace"], 1);
  }

  // Cells run both ways along s-b.
  const float sHits = s.nodedataToSave.numberOfCellHit_ToThisNode;
  const float bHits = b.nodedataToSave.numberOfCellHit_ToThisNode;
  game_->RunSeconds(4, kDt);
  EXPECT_GT(s.nodedataToSave.numberOfCellHit_ToThisNode, sHits);
  EXPECT_GT(b.nodedataToSave.numberOfCellHit_ToThisNode, bHits);
}
