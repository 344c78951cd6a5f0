// The growth panel in a window (SDL's offscreen driver) at 1080x1920 and 1920x1080: open,
// with the first sub-organ expanded, one skill ready to claim and one part way. The panel
// and the claim button must lie on the screen; the PNGs (growth-<W>x<H>.png) stay in the
// test's working folder for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "body/BaseController.h"
#include "core/GameManager.h"
#include "growth/OrganInfo.h"
#include "growth/OrganInfoPanel.h"
#include "growth/SkillInfo.h"
#include "growth/SubOrganInfo.h"
#include "network/Node.h"
#include "progression/LockUnlockDataHandler.h"
#include "support/ScreenRect.h"
#include "support/WindowedGame.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIHandler.h"

using namespace Velmora;
using Platform::Rect;
using Testing::Inside;
using Testing::OnScreen;

namespace {

constexpr float kDt = 1.0f / 60;

// Brings a skill's node to `cells` with its message chain at `step`, as a long game would.
void Grow(SkillInfo& skill, int cells, int step) {
  Node& node = *skill.node.Get();
  node.nodedataToSave.numberOfCellHit_ToThisNode = static_cast<float>(cells - 1);
  node.nodedataToSave.currentMessge = step;
  skill.BindCall();
  node.OnCellHitToThisNode();
}

}  // namespace

TEST(GrowthOnScreen, OpenPanelWithAnExpandedSubOrganAndAClaimableSkill) {
  for (const Testing::WindowSize size : Testing::kPhoneAndDesktop) {
    const std::string tag = "growth-" + size.Label();
    SCOPED_TRACE(tag);
    std::string error;
    auto game = Testing::StartWindowedGame(size.width, size.height, error);
    ASSERT_TRUE(game) << error;
    game->RunSeconds(0.2, kDt);

    OrganInfoPanel& panel = *UIHandler::Instance->organInfoPanel.Get();
    SubOrganInfo& first = *panel.listOfOrganInfo.at(0).Get()->subOrganInfoList.at(0).Get();
    SkillInfo& ready = *first.skillInfoList.at(0).Get();
    SkillInfo& halfway = *first.skillInfoList.at(1).Get();
    // A network that earns: the rewards show 100 seconds of it.
    GameManager::Instance->lockUnlockDataHandler.Get()->perSecEarning = IdleCurrency(12.5);
    Grow(ready, 100, 4);
    Grow(halfway, 42, 2);
    ASSERT_EQ(ready.claimButtonStatus, SkillClaimStatus::ReadyToClaim);
    game->RunSeconds(1.1, kDt);  // the badge's number and the row's percentage
    ASSERT_TRUE(Platform::Renderer::SaveScreenshot(tag + "-button.png"));

    auto* content = panel.rootContent.Get()->gameObject().GetComponent<Platform::RectTransform>();
    panel.humanGrowthButton.Get()->Press();
    game->RunSeconds(0.4, kDt);
    // Grown in from nothing, the list still starts at its top.
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1);
    first.buttonToExpand.Get()->Press();
    game->RunSeconds(0.2, kDt);
    ASSERT_TRUE(first.skillsShown());
    const Rect window = OnScreen(*panel.closeButton.Get()->transform().parent()->gameObject()
                                     .GetComponent<Platform::RectTransform>());
    EXPECT_TRUE(Inside(window, size.width, size.height)) << window.x << " " << window.y;
    EXPECT_TRUE(Inside(OnScreen(*ready.claimButton.Get()), size.width, size.height));
    EXPECT_TRUE(ready.claimButton.Get()->interactable);
    EXPECT_FALSE(halfway.claimButton.Get()->interactable);
    ASSERT_TRUE(Platform::Renderer::SaveScreenshot(tag + ".png"));
  }
}
