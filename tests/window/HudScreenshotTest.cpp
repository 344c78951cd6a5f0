// The HUD in a window (SDL's offscreen driver) at a phone's 1080x1920 and a desktop's
// 1920x1080: the bars at start, the node popup in its three looks, a message, a fact and
// the level-up popup, and the locked labels of the head zoomed in. The bars and buttons
// must lie on the screen without overlapping; the PNGs (hud-<W>x<H>-<what>.png) stay in
// the test's working folder for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSession.h"
#include "body/BaseController.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "network/PanZoom.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progression/LockUnlockDataHandler.h"
#include "support/ScreenRect.h"
#include "support/WindowedGame.h"
#include "tutorial/TutorialHandler.h"
#include "ui/BottomHUD.h"
#include "ui/LevelUpInfoPopup.h"
#include "ui/MessageDisplayHandler.h"
#include "ui/NodeUpgradeUI.h"
#include "ui/TopHUD.h"
#include "ui/UIHandler.h"

using namespace Velmora;
using Platform::Rect;
using Testing::Inside;
using Testing::OnScreen;
using Platform::Vec3;

namespace {

constexpr float kDt = 1.0f / 60;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

void SetBalance(double value) {
  GameCurrencyHandler* currency = GameCurrencyHandler::Instance;
  currency->UpdateNuronCurrency(GameCurrencyHandler::nuron(), true);
  currency->UpdateNuronCurrency(IdleCurrency(value), false);
}

}  // namespace

TEST(HudOnScreen, BarsPopupsAndTextsInBothOrientations) {
  for (const Testing::WindowSize size : Testing::kPhoneAndDesktop) {
    const std::string tag = "hud-" + size.Label();
    SCOPED_TRACE(tag);
    std::string error;
    auto game = Testing::StartWindowedGame(size.width, size.height, error);
    ASSERT_TRUE(game) << error;
    game->RunSeconds(1.2, kDt);  // one tick, and the first fact after its half-second gap

    UIHandler& ui = *UIHandler::Instance;
    TopHUD& top = *ui.topHUD.Get();
    BottomHUD& bottom = *ui.bottomHUD.Get();
    const Rect bars[] = {OnScreen(top), OnScreen(bottom)};
    const Rect speed = OnScreen(*bottom.speedButton.Get());
    const Rect earning = OnScreen(*bottom.earningButton.Get());
    for (const Rect& r : {bars[0], bars[1], speed, earning}) {
      EXPECT_TRUE(Inside(r, size.width, size.height)) << r.x << " " << r.y << " " << r.w;
    }
    EXPECT_FALSE(Overlap(speed, earning));
    EXPECT_FALSE(Overlap(bars[0], bars[1]));
    EXPECT_FLOAT_EQ(bars[0].w, static_cast<float>(size.width)) << "the bars span the width";
    ASSERT_TRUE(Platform::Renderer::SaveScreenshot(tag + "-start.png"));

    // The head's top in view, clear of the bars; a node in the middle of it.
    Platform::Camera& camera = *PanZoom::Instance->mainCamera;
    camera.transform().SetPosition(Vec3(0, 6.3f, -10));
    camera.orthographicSize = 2.2f;
    Node& node = *GameManager::Instance->GetController(OrganOfBody::Head)->GetNode(3);
    NodeUpgradeUI& popup = *ui.nodeUpgradeUIRef.Get();
    BaseController& head = *GameManager::Instance->GetController(OrganOfBody::Head);

    SetBalance(head.node_currentUpgradeCost.RealValue() - 1);
    popup.EnableNodeUpgradeAtNode(node);
    game->RunSeconds(0.4, kDt);
    EXPECT_TRUE(Inside(OnScreen(*popup.bg.Get()->GetComponent<Platform::RectTransform>()),
                       size.width, size.height));
    ASSERT_TRUE(Platform::Renderer::SaveScreenshot(tag + "-popup-unaffordable.png"));
    SetBalance(1e6);
    game->RunSeconds(1.1, kDt);
    EXPECT_EQ(popup.currentUpgradeUIType, NodeUpgradeUI::NodeUpgradeUIType::EnoughNuron);
    ASSERT_TRUE(Platform::Renderer::SaveScreenshot(tag + "-popup-affordable.png"));
    for (int i = 0; i < 2; ++i) {
      popup.OnClickUpgrade();
      game->RunSeconds(0.3, kDt);
      popup.EnableNodeUpgradeAtNode(node);
      game->RunSeconds(0.3, kDt);
    }
    EXPECT_TRUE(popup.maxedbg.Get()->activeSelf());
    ASSERT_TRUE(Platform::Renderer::SaveScreenshot(tag + "-popup-max.png"));
    popup.DisableNodeUpgradeUI();

    MessageDisplayHandler::Instance->ShowMessage("技能进度:心脏 3/10");
    camera.orthographicSize = 1.4f;  // the locked labels of the head become legible
    game->RunSeconds(0.5, kDt);
    ASSERT_TRUE(Platform::Renderer::SaveScreenshot(tag + "-message-and-labels.png"));

    LevelUpInfoPopup::getLevelUpInfoText = [] {
      return std::vector<std::string>{"左颞叶", "右颞叶"};
    };
    LockUnlockDataHandler::onLevelUp.Invoke();
    game->RunSeconds(0.5, kDt);
    LevelUpInfoPopup& levelUp = *ui.levelUpInfoPopup.Get();
    EXPECT_TRUE(Inside(OnScreen(*levelUp.levelUpObject.Get()->GetComponent<Platform::RectTransform>()),
                       size.width, size.height));
    ASSERT_TRUE(Platform::Renderer::SaveScreenshot(tag + "-levelup.png"));
  }
}

// The node popup on the head's first part, clear of the bars, the message line under the
// top bar, the fact line over the bottom bar, the growth button and the part's other nodes:
// at the tutorial's first view on each of the three nodes, and with the camera moved so
// that the top left node sits halfway between the fact line and the message line. There a
// phone has room above it, but a low desktop window has room neither above nor below, so
// the panel goes beside it, on the side away from the middle of the screen (the left).
TEST(HudOnScreen, TheNodePopupKeepsClearOfTheBarsAndTheLines) {
  enum class Side { Any, Above, Left };
  for (const Testing::WindowSize size : Testing::kPhoneAndDesktop) {
    SCOPED_TRACE(size.Label());
    std::string error;
    auto game = Testing::StartWindowedGame(size.width, size.height, error);
    ASSERT_TRUE(game) << error;
    game->RunSeconds(3.5, kDt);  // past the opening zoom onto the first part

    UIHandler& ui = *UIHandler::Instance;
    Platform::Camera& camera = *PanZoom::Instance->mainCamera;
    const TutorialHandler& tutorial = *TutorialHandler::Instance;
    ASSERT_NEAR(camera.orthographicSize,
                PanZoom::Instance
                    ->FitToFreeBand(tutorial.firstTutoCameraPosition, tutorial.firstTuto_FOV)
                    .orthographicSize,
                1e-3);
    MessageDisplayHandler::Instance->ShowMessage("技能进度:心脏 3/10");
    NodeUpgradeUI& popup = *ui.nodeUpgradeUIRef.Get();
    BaseController& head = *GameManager::Instance->GetController(OrganOfBody::Head);
    Platform::Transform& canvas = ui.canvasRoot.Get()->transform();
    const Rect messageLine = OnScreen(*MessageDisplayHandler::Instance->messagePopup.Get()
                                           ->GetComponent<Platform::RectTransform>());
    const Rect factLine =
        OnScreen(*canvas.Find("Facts/Box")->gameObject().GetComponent<Platform::RectTransform>());
    const std::pair<const char*, Rect> clearOf[] = {
        {"the top bar", OnScreen(*ui.topHUD.Get())},
        {"the message line", messageLine},
        {"the fact line", factLine},
        {"the bottom bar", OnScreen(*ui.bottomHUD.Get())},
        {"the growth button",
         OnScreen(
             *canvas.Find("GrowthButton")->gameObject().GetComponent<Platform::RectTransform>())},
    };
    auto onScreen = [&](int id) {
      return camera.WorldToScreenPoint(head.GetNode(id)->transform().position()).xy();
    };

    const bool phone = size.height > size.width;
    const struct {
      const char* view;
      int node;
      Side side;
    } cases[] = {
        {"tutorial", 1, Side::Any},
        {"tutorial", 2, Side::Any},
        {"tutorial", 3, Side::Any},
        {"banded", 1, phone ? Side::Above : Side::Left},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.view) + " view, node " + std::to_string(c.node));
      if (c.view == std::string("banded")) {
        // Up or down by the node's distance from the band's middle, in world units.
        const float middle = (factLine.y + factLine.h + messageLine.y) / 2;
        const float perUnit = size.height / (2 * camera.orthographicSize);
        Platform::Transform& eye = camera.transform();
        const Vec3 p = eye.position();
        eye.SetPosition(Vec3(p.x, p.y + (onScreen(c.node).y - middle) / perUnit, p.z));
        ASSERT_NEAR(onScreen(c.node).y, middle, 1);
      }
      popup.EnableNodeUpgradeAtNode(*head.GetNode(c.node));
      game->RunSeconds(0.4, kDt);
      const Rect panel = OnScreen(*popup.bg.Get()->GetComponent<Platform::RectTransform>());
      const Platform::Vec2 at = onScreen(c.node);
      EXPECT_TRUE(Testing::Inside(panel, size.width, size.height));
      for (const auto& [what, rect] : clearOf) EXPECT_FALSE(Overlap(panel, rect)) << "on " << what;
      for (int other = 1; other <= 3; ++other) {
        EXPECT_FALSE(panel.Contains(onScreen(other))) << "over node " << other;
      }
      const std::string where = "panel " + std::to_string(panel.x) + "," + std::to_string(panel.y) +
                                " to " + std::to_string(panel.x + panel.w) + "," +
                                std::to_string(panel.y + panel.h) + ", node at " +
                                std::to_string(at.x) + "," + std::to_string(at.y);
      if (c.side == Side::Above) {
        EXPECT_GT(panel.y, at.y) << "above: " << where;
      }
      if (c.side == Side::Left) {
        ASSERT_LT(at.x, size.width / 2);
        EXPECT_LT(panel.x + panel.w, at.x) << "on the left: " << where;
        // With both sides free (no neighbours), still the outer side: left of a node left of
        // the middle, right of the same spot mirrored.
        const Vec3 v = camera.WorldToViewportPoint(head.GetNode(c.node)->transform().position());
        const Platform::Vec2 half = ui.canvasRoot.Get()->size() * 0.5f;
        const Platform::Vec2 spot{(v.x - 0.5f) * 2 * half.x, (v.y - 0.5f) * 2 * half.y};
        EXPECT_LT(popup.PlaceBy(spot, {}).x, spot.x);
        EXPECT_GT(popup.PlaceBy({-spot.x, spot.y}, {}).x, -spot.x);
      }
      ASSERT_TRUE(Platform::Renderer::SaveScreenshot("hud-" + size.Label() + "-popup-" + c.view +
                                                     "-node" + std::to_string(c.node) + ".png"));
      popup.DisableNodeUpgradeUI();
      game->RunSeconds(0.4, kDt);
    }
  }
}
