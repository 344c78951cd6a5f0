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

// The node popup at the tutorial's first view, on each node of the head's first part: clear
// of the bars, the message line under the top bar, the fact line over the bottom bar, the
// growth button and the part's nodes. On a phone there is room above the two top nodes; in
// a low desktop window they sit between the message line and the fact line, with no room
// above or below, so the panel goes beside each, on the side away from the middle. The
// third node, under those two, has no free side there: its panel may hang over the fact
// line, but over no node.
TEST(HudOnScreen, TheNodePopupKeepsClearOfTheBarsAndTheLines) {
  for (const Testing::WindowSize size : Testing::kPhoneAndDesktop) {
    SCOPED_TRACE(size.Label());
    std::string error;
    auto game = Testing::StartWindowedGame(size.width, size.height, error);
    ASSERT_TRUE(game) << error;
    game->RunSeconds(3.5, kDt);  // past the opening zoom onto the first part

    UIHandler& ui = *UIHandler::Instance;
    Platform::Camera& camera = *PanZoom::Instance->mainCamera;
    ASSERT_NEAR(camera.orthographicSize, TutorialHandler::Instance->firstTuto_FOV, 1e-3);
    MessageDisplayHandler::Instance->ShowMessage("技能进度:心脏 3/10");
    NodeUpgradeUI& popup = *ui.nodeUpgradeUIRef.Get();
    BaseController& head = *GameManager::Instance->GetController(OrganOfBody::Head);
    Platform::Transform& canvas = ui.canvasRoot.Get()->transform();
    const std::pair<const char*, Rect> clearOf[] = {
        {"the top bar", OnScreen(*ui.topHUD.Get())},
        {"the message line", OnScreen(*MessageDisplayHandler::Instance->messagePopup.Get()
                                           ->GetComponent<Platform::RectTransform>())},
        {"the fact line",
         OnScreen(*canvas.Find("Facts/Box")->gameObject().GetComponent<Platform::RectTransform>())},
        {"the bottom bar", OnScreen(*ui.bottomHUD.Get())},
        {"the growth button",
         OnScreen(
             *canvas.Find("GrowthButton")->gameObject().GetComponent<Platform::RectTransform>())},
    };

    const bool phone = size.height > size.width;
    for (const int id : {1, 2, 3}) {
      SCOPED_TRACE("node " + std::to_string(id));
      Node& node = *head.GetNode(id);
      popup.EnableNodeUpgradeAtNode(node);
      game->RunSeconds(0.4, kDt);
      const Rect panel = OnScreen(*popup.bg.Get()->GetComponent<Platform::RectTransform>());
      const Platform::Vec2 at = camera.WorldToScreenPoint(node.transform().position()).xy();
      EXPECT_TRUE(Testing::Inside(panel, size.width, size.height));
      for (const auto& [what, rect] : clearOf) {
        if (id == 3 && !phone && what == std::string("the fact line")) continue;
        EXPECT_FALSE(Overlap(panel, rect)) << "on " << what;
      }
      for (int other = 1; other <= 3; ++other) {
        const Platform::Vec2 n =
            camera.WorldToScreenPoint(head.GetNode(other)->transform().position()).xy();
        EXPECT_FALSE(panel.Contains(n)) << "over node " << other;
      }
      const std::string where = "panel " + std::to_string(panel.x) + "," + std::to_string(panel.y) +
                                " to " + std::to_string(panel.x + panel.w) + "," +
                                std::to_string(panel.y + panel.h) + ", node at " +
                                std::to_string(at.x) + "," + std::to_string(at.y);
      if (id != 3 && phone) {
        EXPECT_GT(panel.y, at.y) << "above: " << where;
      } else if (id != 3 && at.x < size.width / 2) {
        EXPECT_LT(panel.x + panel.w, at.x) << "on the left: " << where;
      } else if (id != 3) {
        EXPECT_GT(panel.x, at.x) << "on the right: " << where;
      }
      ASSERT_TRUE(Platform::Renderer::SaveScreenshot("hud-" + size.Label() + "-popup-node" +
                                                     std::to_string(id) + ".png"));
      popup.DisableNodeUpgradeUI();
      game->RunSeconds(0.4, kDt);
    }
  }
}
