// The settings panel on screen, open, in a portrait phone window and a landscape desktop
// one: the whole panel inside the screen, and each switch showing its on or off look.
// The screenshots are kept in the test's working folder (settings-1080x1920.png,
// settings-1920x1080.png) for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/WindowedGame.h"

using namespace Velmora;

namespace {

constexpr const char* kBg = "/Canvas/SettingPanel/Root/Bg";

Platform::Vec2 Centre(Platform::World& world, const std::string& path) {
  Platform::GameObject* o = world.Find(path);
  EXPECT_TRUE(o) << path;
  Platform::Vec2 corners[4];
  o->GetComponent<Platform::RectTransform>()->GetWorldCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

// The switch's track colour at its middle: green for on, grey for off.
bool LooksOn(const Platform::PixelImage& image, Platform::Vec2 screen) {
  auto p = image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
  return p.g > p.r + 60 && p.g > p.b;
}

TEST(SettingsPanelOnScreen, OpensInsideTheScreenWithTheLookOfEachSwitch) {
  for (const Testing::WindowSize size : Testing::kPhoneAndDesktop) {
    const std::string label = size.Label();
    SCOPED_TRACE(label);
    std::string error;
    auto game = Testing::StartWindowedGame(size.width, size.height, error);
    ASSERT_TRUE(game) << error;
    game->store().SetInt("Haptic", 0);
    game->RunFrames(3, 1.0f / 60);
    Platform::World& world = game->world();
    auto press = [&](const std::string& path) {
      ASSERT_TRUE(world.Find(path)->GetComponent<Platform::Button>()->Press()) << path;
    };

    press("/Canvas/TopHUD/Setting/Button");
    game->RunFrames(30, 1.0f / 60);
    Platform::Vec2 corners[4];
    world.Find(kBg)->GetComponent<Platform::RectTransform>()->GetWorldCorners(corners);
    for (const Platform::Vec2& c : corners) {
      EXPECT_GE(c.x, 0);
      EXPECT_GE(c.y, 0);
      EXPECT_LE(c.x, static_cast<float>(Platform::Screen::width()));
      EXPECT_LE(c.y, static_cast<float>(Platform::Screen::height()));
    }
    Platform::PixelImage open;
    ASSERT_TRUE(Platform::Renderer::CaptureFrame(open));
    Platform::Renderer::SaveScreenshot("settings-" + label + ".png");
    EXPECT_TRUE(LooksOn(open, Centre(world, std::string(kBg) + "/Sound/Switch")));
    EXPECT_TRUE(LooksOn(open, Centre(world, std::string(kBg) + "/Music/Switch")));
    EXPECT_FALSE(LooksOn(open, Centre(world, std::string(kBg) + "/Haptic/Switch")));

    press(std::string(kBg) + "/Sound/Switch");
    game->RunFrames(1, 1.0f / 60);
    Platform::PixelImage flipped;
    ASSERT_TRUE(Platform::Renderer::CaptureFrame(flipped));
    EXPECT_FALSE(LooksOn(flipped, Centre(world, std::string(kBg) + "/Sound/Switch")));
  }
}

}  // namespace
