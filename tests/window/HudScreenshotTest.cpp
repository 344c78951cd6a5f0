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
#include "platform/ui/RectTransform.h"
#include "progression/LockUnlockDataHandler.h"
#include "support/ScreenRect.h"
#include "support/WindowedGame.h"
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
