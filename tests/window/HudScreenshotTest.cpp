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
#include "ui/BottomHUD.h"
#include "ui/LevelUpInfoPopup.h"
#include "ui/MessageDisplayHandler.h"
#include "ui/NodeUpgradeUI.h"
#include "ui/TopHUD.h"
#include "ui/UIHandler.h"

using namespace Velmora;
using Platform::Rect;
using Platform::Vec2;
using Platform::Vec3;

namespace {

constexpr float kDt = 1.0f / 60;

// The element's screen rectangle (under the overlay canvas, world corners are pixels).
Rect OnScreen(Platform::Component& element) {
  auto* rect = element.gameObject().GetComponent<Platform::RectTransform>();
  Vec2 c[4];
  rect->GetWorldCorners(c);
  return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool Inside(const Rect& r, int width, int height) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= width + 0.5f &&
         r.y + r.h <= height + 0.5f && r.w > 0 && r.h > 0;
}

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
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1080, 1920}, Size{1920, 1080}}) {
    const std::string tag = "hud-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(tag);
    App::SessionConfig config;
    config.assetsRoot = VELMORA_TEST_ASSETS;
    config.firstScene = "GamePlay";
    config.skipTutorial = true;
    config.window = true;
    config.windowWidth = size.width;
    config.windowHeight = size.height;
    std::string error;
    int code = 0;
    auto game = App::GameSession::Start(config, error, code);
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
