// The game's lookup of script targets: world points through the main camera, interface
// paths under the canvas, and what it says when a target is not there.
#include "app/ScriptTargets.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::App {
namespace {

using Platform::Vec2;

// The screen size is global, so the fixture sets it for each test and puts the default back. The
// world and the lookup under test are members, made anew for each test.
class ScriptTargetsTest : public ::testing::Test {
 protected:
  ScriptTargetsTest() { Platform::Screen::SetSize(540, 960); }
  ~ScriptTargetsTest() override {
    Platform::Screen::SetSize(Platform::Screen::kDefaultWidth, Platform::Screen::kDefaultHeight);
  }

  void AddCamera() {
    Platform::GameObject& object = world->CreateObject("Main Camera");
    object.transform().SetLocalPosition({2, 3, -10});
    // The size is half the view's height in world units: 960 pixels over 2 × 5 units gives 96.
    object.AddComponent<Platform::Camera>().orthographicSize = 5;  // 96 pixels a unit
  }

  // A 1080×1920 canvas at half scale, with BottomHUD/speedButton 100 units right of and
  // 200 below its centre.
  Platform::GameObject& AddButton() {
    Platform::GameObject& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    Platform::GameObject& hud = world->CreateObject("BottomHUD", &canvas.transform());
    hud.AddComponent<Platform::RectTransform>();
    Platform::GameObject& button = world->CreateObject("speedButton", &hud.transform());
    button.AddComponent<Platform::RectTransform>().SetAnchoredPosition({100, -200});
    return button;
  }

  // Goes through the real parser, so the tables can write targets as a script does. A line that
  // fails to parse is reported, and then at(0) throws instead of reading past the end.
  std::optional<Vec2> Find(const std::string& line, std::string& why) {
    ScriptParseResult parsed = ParseScript("at 0 tap " + line, "t.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return targets.ScreenPointOf(parsed.script.commands.at(0).targets.at(0), why);
  }

  Platform::ScopedWorld world;
  GameScriptTargets targets;
};

TEST_F(ScriptTargetsTest, ScreenWorldAndInterfaceTargetsBecomeScreenPoints) {
  AddCamera();
  AddButton();
  std::string why;
  struct Case {
    const char* target;
    Vec2 screen;
  };
  // The screen's centre is (270,480). World point (3,2) lies 1 unit right of and 1 below the
  // camera at (2,3), so 270 + 96 = 366 and 480 - 96 = 384. The button's offset of (100,-200)
  // halves to (50,-100), which gives (320,380).
  const Case cases[] = {
      {"screen 12 34", {12, 34}},
      {"point 3 2", {366, 384}},
      {"ui BottomHUD/speedButton", {320, 380}},
  };
  for (const Case& c : cases) {
    auto point = Find(c.target, why);
    ASSERT_TRUE(point.has_value()) << c.target << ": " << why;
    EXPECT_NEAR(point->x, c.screen.x, 1e-3) << c.target;
    EXPECT_NEAR(point->y, c.screen.y, 1e-3) << c.target;
  }
}

TEST_F(ScriptTargetsTest, SaysWhyATargetIsNotThere) {
  Platform::GameObject& button = AddButton();
  // An inactive element must give the same answer as a path that does not exist; the table has
  // both.
  button.SetActive(false);
  struct Case {
    const char* target;
    const char* why;
  };
  // AddCamera is not called and no game scene is built, which is what the point, node and part
  // cases rely on.
  const Case cases[] = {
      {"point 0 0", "no main camera"},
      {"ui BottomHUD/speedButton", "no active interface element at that path"},
      {"ui BottomHUD/nothing", "no active interface element at that path"},
      {"node Head 1", "the game scene is not loaded"},
      {"part Torso 2", "the game scene is not loaded"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Find(c.target, why).has_value()) << c.target;
    EXPECT_EQ(why, c.why) << c.target;
  }
}

}  // namespace
}  // namespace Velmora::App
