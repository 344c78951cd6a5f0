// The game's own scene (assets/scenes/GamePlay.json) started as the game starts it: the
// body it describes comes up with the starting states.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "network/LineController.h"
#include "network/LineManager.h"
#include "network/Node.h"
#include "network/NodeHandller.h"
#include "network/PanZoom.h"
#include "platform/render/Camera.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/GamePlayUI.h"
#include "ui/UIHandler.h"
#include "platform/ui/Text.h"
#include "support/WindowedGame.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora {
namespace {

// Returns null when the start fails, so callers assert on the result before they touch any of the
// Instance pointers. The two frames let the scene run before a test looks at it, instead of
// showing it as it was just loaded.
std::unique_ptr<App::GameSession> StartGamePlay(bool skipTutorial) {
  App::SessionConfig config = Testing::GamePlayConfig();
  config.skipTutorial = skipTutorial;
  auto session = Testing::StartSession(config);
  if (session) session->RunFrames(2, 1.0f / 60);
  return session;
}

TEST(GamePlayScene, FirstLaunchOpensTheHeadsPartZeroAndShowsEveryOtherRegionsDnaPrice) {
  auto session = StartGamePlay(false);
  ASSERT_TRUE(session);
  GameManager& game = *GameManager::Instance;
  int parts = 0;
  for (OrganOfBody organ : kControllerOrder) {
    BaseController* region = game.GetController(organ);
    ASSERT_NE(region, nullptr) << OrganName(organ);
    // Counted before the Head is skipped below, so the total covers all the regions.
    parts += static_cast<int>(region->allpartsInfo.size());
    if (organ == OrganOfBody::Head) {
      EXPECT_TRUE(region->IsUnlock());
      continue;
    }
    EXPECT_FALSE(region->IsUnlock()) << OrganName(organ);
    ASSERT_NE(region->unlockCostText.Get(), nullptr) << OrganName(organ);
    // The expected text is built from the region's own price with the same formatter. A new price
    // in the scene file therefore needs no change here, but a label left at its template text
    // fails.
    EXPECT_EQ(region->unlockCostText->text(), FormatNumber(region->organUnlockCost_DNA, "##"));
  }
  EXPECT_GE(parts, 36);
  BaseController& head = *game.GetController(OrganOfBody::Head);
  for (const auto& ref : head.allpartsInfo) {
    // With the tutorial still ahead, even the neighbours of part 0 are Locked rather than ready.
    // Compare the test that skips the tutorial, where they are ready to unlock.
    EXPECT_EQ(ref->partState, ref->uniqueId == 0 ? PartState::Unlock : PartState::Locked)
        << "Head part " << ref->uniqueId;
  }
  EXPECT_EQ(GameCurrencyHandler::Instance->nuronString, "500");
}

// The tap-on-node step starts once the balance passes the head's first node-upgrade
// price. Priced below the starting balance it would start at launch, ahead of the
// line-connect step; the first lines' earnings are what should bring it.
TEST(GamePlayScene, TheTapOnNodeStepWaitsForEarningsPastTheStartingBalance) {
  auto session = StartGamePlay(false);
  ASSERT_TRUE(session);
  TutorialPrefs& flags = *TutorialPrefs::Instance;
  BaseController& head = *GameManager::Instance->GetController(OrganOfBody::Head);
  // The price must be strictly above the starting balance. The top-up below relies on this too, as
  // it adds the difference between the two.
  EXPECT_GT(head.node_firstUpgradeCost.RealValue(), GameCurrencyHandler::nuron().RealValue());
  EXPECT_FALSE(flags.isTapOnNodeTutoRunning);

  GameCurrencyHandler& currency = *GameCurrencyHandler::Instance;
  // Brings the balance to exactly the price. The step must stay off at this point and start only
  // with the one unit added next, which pins the comparison as "greater than".
  currency.UpdateNuronCurrency(head.node_firstUpgradeCost - GameCurrencyHandler::nuron(), false);
  EXPECT_FALSE(flags.isTapOnNodeTutoRunning);  // equal is not past
  currency.UpdateNuronCurrency(IdleCurrency(1.0), false);
  EXPECT_TRUE(flags.isTapOnNodeTutoRunning);
}

TEST(GamePlayScene, AfterTheTutorialTheHeadsNeighboursOfPartZeroAreReady) {
  auto session = StartGamePlay(true);
  ASSERT_TRUE(session);
  BodyPart& zero = *GameManager::Instance->GetController(OrganOfBody::Head)->GetBodyPart(0);
  // Without neighbours the loop below would have nothing to check.
  ASSERT_FALSE(zero.listOfNeighbour.empty());
  // There is one price for whichever part is unlocked next, not one per part, so all the ready
  // neighbours must show the same text.
  IdleCurrency price = GameManager::Instance->GetNextUnlockCost();
  const std::string shown = price.ToShortString();
  int ready = 0;
  for (const auto& ref : zero.listOfNeighbour) {
    // This is a new game at level 1, so neighbours that need a higher level are rightly not ready
    // yet.
    if (ref->leveltoUnlockThisPart > 1) continue;
    EXPECT_EQ(ref->partState, PartState::ReadyToUnlock) << "part " << ref->uniqueId;
    ASSERT_NE(ref->unlockCostText.Get(), nullptr);
    EXPECT_EQ(ref->unlockCostText->text(), shown);
    ++ready;
  }
  // Fails if the level filter skipped every neighbour, in which case nothing above was really
  // tested.
  EXPECT_GT(ready, 0);
}

TEST(GamePlayScene, TheCameraKeepsTheBodyInReachAndTheLabelSitsOverTheNodeItNames) {
  auto session = StartGamePlay(true);
  ASSERT_TRUE(session);
  ASSERT_NE(PanZoom::Instance, nullptr);
  PanZoom& pan = *PanZoom::Instance;
  Platform::Camera* camera = pan.mainCamera.Get();
  ASSERT_EQ(camera, Platform::Camera::Main());
  // Fully zoomed out the whole body is in view; the pan bounds keep the view's centre on it.
  camera->orthographicSize = pan.zoomOutMax;
  const Platform::Rect view = camera->viewRect();
  struct {
    // Starts inside out, with the minimum far above the maximum, so the first node replaces all
    // four values.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  } body;
  for (OrganOfBody organ : kControllerOrder) {
    for (const auto& part : GameManager::Instance->GetController(organ)->allpartsInfo) {
      for (Platform::Transform* t : part->nodeRoot->children()) {
        // World position, not local: nodes hang under different parts, and only world coordinates
        // can be compared with the camera's view.
        const Platform::Vec3 p = t->position();
        body.minX = std::min(body.minX, p.x);
        body.minY = std::min(body.minY, p.y);
        body.maxX = std::max(body.maxX, p.x);
        body.maxY = std::max(body.maxY, p.y);
      }
    }
  }
  EXPECT_LE(view.x, body.minX);
  EXPECT_LE(view.y, body.minY);
  EXPECT_GE(view.x + view.w, body.maxX);
  EXPECT_GE(view.y + view.h, body.maxY);
  // Despite the name, x holds the upper end of the range and y the lower one, for both axes.
  // Swapping them in the scene file would leave an empty pan range.
  EXPECT_GT(pan.minMaxXValue.x, pan.minMaxXValue.y);
  EXPECT_GT(pan.minMaxYValue.x, pan.minMaxYValue.y);
  // Together with the order checked above, this puts both ends of the range within the span of the
  // nodes: minX <= y < x <= maxX, and the same vertically. A view centred at either end is then
  // still level with the body.
  EXPECT_LE(pan.minMaxXValue.x, body.maxX);
  EXPECT_GE(pan.minMaxXValue.y, body.minX);
  EXPECT_LE(pan.minMaxYValue.x, body.maxY);
  EXPECT_GE(pan.minMaxYValue.y, body.minY);
  EXPECT_LT(pan.zoomOutMin, pan.zoomOutMax);

  ASSERT_NE(UIHandler::Instance, nullptr);
  GamePlayUI* ui = UIHandler::Instance->gamePlayUI.Get();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->connectionCostUIRef && ui->costText && ui->cross_ConnectionCost &&
              ui->gamePlayPanel && !ui->notEnoughNuronPre.empty());
  // The label is hidden by a scale of zero, not by switching its object off, so a test or a tween
  // has to look at localScale.
  EXPECT_EQ(ui->connectionCostUIRef->transform().localScale().x, 0);  // hidden until a drag
  Node* node = GameManager::Instance->GetController(OrganOfBody::Head)->GetNode(1);
  ASSERT_NE(node, nullptr);
  // The same node is converted in two ways, by the UI's own helper and by the canvas with the
  // camera. If they differed, the cost label would stand beside the node instead of over it.
  const Platform::Vec2 at = ui->GetWorldScreenPoint(node->transform());
  const Platform::Vec2 drawn =
      UIHandler::Instance->canvasRoot->WorldToCanvasPoint(*camera, node->transform().position());
  EXPECT_NEAR(at.x, drawn.x, 0.01);
  EXPECT_NEAR(at.y, drawn.y, 0.01);
}

// What a finger finds where: a node over its part's picture, a locked part's picture as an
// in-world button, ground inside the body and outside it.
TEST(GamePlayScene, PointQueriesFindNodesFirstThenLockedPicturesThenTheGround) {
  auto session = StartGamePlay(true);
  ASSERT_TRUE(session);
  ASSERT_NE(NodeHandller::Instance, nullptr);
  const int mask = NodeHandller::Instance->layerMask;
  auto xy = [](const Platform::Transform& t) {
    return Platform::Vec2(t.position().x, t.position().y);
  };
  auto tagsUnder = [](Platform::Vec2 p) {
    std::vector<Platform::Collider2D*> all;
    Platform::Physics2D::OverlapPointAll(p, all, Platform::Physics2D::kAllLayers);
    std::set<std::string> tags;  // ground is cut in pieces: a point may lie on two
    for (Platform::Collider2D* c : all) tags.insert(c->gameObject().tag());
    return tags;
  };
  int nodes = 0, pictures = 0;
  for (OrganOfBody organ : kControllerOrder) {
    for (const auto& part : GameManager::Instance->GetController(organ)->allpartsInfo) {
      for (Node* node : part->listOfNode) {
        ASSERT_TRUE(node->gameObject().CompareTag("Unit"));
        // The shift turns the layer number into its bit, so layer 3 is tested against 8. A node
        // whose bit is not set in layerMask would be left out of a query that uses this mask.
        ASSERT_NE(mask & (1 << node->gameObject().layer()), 0);
        ASSERT_NE(node->gameObject().GetComponent<Platform::CircleCollider2D>(), nullptr);
        // Nodes that are switched off, such as those hidden under a locked part's picture, are not
        // expected to be found.
        if (!node->isActiveAndEnabled()) continue;
        Platform::Collider2D* hit = Platform::Physics2D::OverlapPoint(xy(node->transform()));
        ASSERT_NE(hit, nullptr);
        // Compares objects, not just tags: the picture and the ground lie at the same spot, and
        // the query must give this very node first.
        EXPECT_EQ(&hit->gameObject(), &node->gameObject()) << OrganName(organ) << " " << node->uniqueId;
        EXPECT_EQ(tagsUnder(xy(node->transform())).count("InerArea"), 1u);
        ++nodes;
      }
      Platform::GameObject& picture = part->partImage->gameObject();
      EXPECT_TRUE(picture.CompareTag("InGameUI"));
      EXPECT_NE(picture.GetComponent<Platform::Button>(), nullptr);
      // An unlocked part's picture is shrunk away and switched off, so there is nothing to hit.
      if (!picture.activeInHierarchy()) continue;
      Platform::Collider2D* hit = Platform::Physics2D::OverlapPoint(xy(picture.transform()));
      ASSERT_NE(hit, nullptr) << OrganName(organ) << " part " << part->uniqueId;
      if (hit->gameObject().CompareTag("Unit")) continue;  // a node of a neighbour lies there
      EXPECT_EQ(&hit->gameObject(), &picture) << OrganName(organ) << " part " << part->uniqueId;
      ++pictures;
    }
  }
  // Both counts must rise, otherwise the skips above could have passed over everything and the
  // test would prove nothing.
  EXPECT_GT(nodes, 0);
  EXPECT_GT(pictures, 0);
  for (Platform::Vec2 outside : {Platform::Vec2(-6, 0), Platform::Vec2(6, 3),
                                 Platform::Vec2(0, 9), Platform::Vec2(0, -5)}) {  // between the legs
    // The whole set is compared, so a piece of inner ground, a node or a picture reaching one of
    // these points fails as well.
    EXPECT_EQ(tagsUnder(outside), std::set<std::string>{"OuterArea"})
        << outside.x << "," << outside.y;
  }
}

TEST(GamePlayScene, TheLineTemplatesCarryWhatTheDragAndTheConnectionsNeed) {
  auto session = StartGamePlay(true);
  ASSERT_TRUE(session);
  LineManager& lines = *LineManager::Instance;
  Platform::World& world = Platform::World::Current();
  Platform::GameObject& dragged = world.Instantiate(lines.linePF, nullptr);
  auto* sensor = dragged.GetComponent<Platform::EdgeCollider2D>();
  ASSERT_NE(sensor, nullptr);
  // A trigger reports what the dragged line touches without pushing against it.
  EXPECT_TRUE(sensor->isTrigger);
  EXPECT_NE(dragged.GetComponent<Platform::Rigidbody2D>(), nullptr);
  EXPECT_NE(dragged.GetComponent<Platform::LineRenderer>(), nullptr);
  EXPECT_NE(dragged.GetComponent<LineController>(), nullptr);
  EXPECT_TRUE(lines.whiteDottedLineMat.dashed());
  EXPECT_TRUE(lines.redDottedLineMat.dashed());

  NodeHandller& handler = *NodeHandller::Instance;
  for (const Platform::ObjectTemplate* t :
       {&handler.connectionLineTemplate, &handler.completedLineTemplate}) {
    Platform::GameObject& line = world.Instantiate(*t, nullptr);
    auto* renderer = line.GetComponent<Platform::LineRenderer>();
    ASSERT_NE(renderer, nullptr) << t->label();
    // Fatal because the check below reads positions 0 and 1.
    ASSERT_EQ(renderer->positionCount(), 2);
    EXPECT_FALSE(renderer->useWorldSpace);
    EXPECT_EQ(renderer->positions[1] - renderer->positions[0], Platform::Vec3(1, 0, 0));
  }
  Platform::GameObject& masked = world.Instantiate(handler.connectionLineTemplate, nullptr);
  // Found by name, so renaming this child in the template breaks the lookup even if the mask
  // itself is still there.
  Platform::Transform* mask = masked.transform().Find("Square_Mask");
  ASSERT_NE(mask, nullptr);
  EXPECT_NE(mask->gameObject().GetComponent<Platform::SpriteMask>(), nullptr);
  EXPECT_FALSE(handler.cellTemplate.empty());
}

}  // namespace
}  // namespace Velmora
