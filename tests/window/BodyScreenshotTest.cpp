// The body on screen at the start of a game and after unlocking a few head parts.
// The screenshots are kept in the test's working folder (body-start.png,
// body-unlocked.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSession.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "progression/LockUnlockDataHandler.h"
#include "support/WindowedGame.h"

using namespace Velmora;

namespace {

int Brightness(const Platform::PixelImage& image, Platform::Vec3 screen) {
  // Screen points count from the bottom left; image rows from the top.
  auto p = image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
  return p.r + p.g + p.b;
}

}  // namespace

TEST(BodyOnScreen, UnlockedPartsDropTheirCoverAndShowTheirNodes) {
  std::string error;
  auto game = Testing::StartWindowedGame(540, 960, error);
  ASSERT_TRUE(game) << error;
  game->RunFrames(3, 1.0f / 60);

  BaseController& head = *GameManager::Instance->GetController(OrganOfBody::Head);
  BodyPart& one = *head.GetBodyPart(1);
  Platform::Camera* camera = Platform::Camera::Main();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(one.partImage);
  const Platform::Vec3 partCenter =
      camera->WorldToScreenPoint(one.partImage->transform().position());

  Platform::PixelImage start;
  ASSERT_TRUE(Platform::Renderer::CaptureFrame(start));
  Platform::Renderer::SaveScreenshot("body-start.png");

  GameCurrencyHandler::Instance->UpdateNuronCurrency(IdleCurrency(1e6), false);
  one._button->onClick.Invoke();
  GameManager::Instance->lockUnlockDataHandler->INcreaselevel();
  for (int id : {2, 3}) head.GetBodyPart(id)->_button->onClick.Invoke();
  game->RunFrames(30, 1.0f / 60);  // the covers shrink away in 0.3 s

  for (int id : {1, 2, 3}) {
    BodyPart& part = *head.GetBodyPart(id);
    EXPECT_EQ(part.partState, PartState::Unlock) << id;
    EXPECT_FALSE(part.partImage->gameObject().activeInHierarchy()) << id;
  }
  Platform::PixelImage unlocked;
  ASSERT_TRUE(Platform::Renderer::CaptureFrame(unlocked));
  Platform::Renderer::SaveScreenshot("body-unlocked.png");
  EXPECT_NE(Brightness(start, partCenter), Brightness(unlocked, partCenter))
      << "the ready picture of head part 1 should be gone";
}
