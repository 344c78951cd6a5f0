/*
 * Checks how an orthographic camera maps points between world, screen and viewport, which camera
 * counts as the main one, and which layers a camera draws. The fixture sets the screen to 540 by
 * 960 and gives each test its own world, so expected pixels can be worked out by hand: pixels per
 * unit is the screen height divided by twice orthographicSize. The screen size is shared static
 * state, so the fixture puts the defaults back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() { Screen::SetSize(540, 960); }
  ~CameraTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  Camera& MakeCamera(const char* name, Vec3 position, float size = 5) {
    GameObject& object = world->CreateObject(name);
    object.transform().SetLocalPosition(position);
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = size;
    return camera;
  }

  ScopedWorld world;
};

TEST_F(CameraTest, ConvertsBetweenWorldScreenAndViewport) {
  // Half-height 5 on a 960-pixel screen: 96 pixels a unit, 540 pixels = 5.625 units across.
  Camera& camera = MakeCamera("cam", {2, 3, -10});
  EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 96);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
  struct Case {
    Vec3 world, screen, viewport;
  };
  // Screen x is 270 + (x - 2) * 96 and screen y is 480 + (y - 3) * 96, growing upwards. Screen z
  // is the distance in front of the camera: world z 5 seen from -10 gives 15. Points off screen
  // are not clamped, as in 270 - 12 * 96 = -882.
  const Case cases[] = {
      {{2, 3, 0}, {270, 480, 10}, {0.5f, 0.5f, 10}},                   // the camera's own position
      {{3, 3, 0}, {366, 480, 10}, {366 / 540.0f, 0.5f, 10}},           // one unit right
      {{2, 4, 5}, {270, 576, 15}, {0.5f, 0.6f, 15}},                   // one up, further away
      {{2 - 2.8125f, -2, 0}, {0, 0, 10}, {0, 0, 10}},                  // bottom-left corner
      {{2 + 2.8125f, 8, 0}, {540, 960, 10}, {1, 1, 10}},               // top-right corner
      {{-10, -20, -10}, {-882, -1728, 0}, {-882 / 540.0f, -1.8f, 0}},  // off screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "world " << c.world.x << ", " << c.world.y);
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    // Viewport values are fractions of the screen, where the default tolerance of 1e-3 would let
    // an error of almost a pixel (0.96 of 960) through.
    ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport, 1e-5f);
    // The way back needs the screen point's z: a distance of 15 from a camera at -10 restores
    // world z 5.
    ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world);
    ExpectNear(camera.ScreenToViewportPoint(c.screen), c.viewport, 1e-5f);
    ExpectNear(camera.ViewportToScreenPoint(c.viewport), c.screen);
  }
  const Rect view = camera.viewRect();
  EXPECT_FLOAT_EQ(view.x, 2 - 2.8125f);
  EXPECT_FLOAT_EQ(view.y, -2);
  EXPECT_FLOAT_EQ(view.w, 5.625f);
  EXPECT_FLOAT_EQ(view.h, 10);
}

TEST_F(CameraTest, FollowsItsTransformZoomAndTheScreenSize) {
  GameObject& rig = world->CreateObject("rig");
  rig.transform().SetLocalPosition({10, 0, 0});
  GameObject& eye = world->CreateObject("eye", &rig.transform());
  eye.transform().SetLocalPosition({0, 1, -10});
  Camera& camera = eye.AddComponent<Camera>();
  camera.orthographicSize = 2;  // 240 pixels a unit
  // The rig's 10 and the eye's local 1 put the camera at (10, 1, -10), so this point lands in the
  // centre, and one unit to the right lands at 270 + 240 = 510.
  ExpectNear(camera.WorldToScreenPoint({10, 1, 0}), {270, 480, 10});
  ExpectNear(camera.WorldToScreenPoint({11, 1, 0}), {510, 480, 10});

  camera.orthographicSize = 8;  // zoomed out: 60 pixels a unit
  ExpectNear(camera.WorldToScreenPoint({11, 1, 0}), {330, 480, 10});

  Screen::SetSize(1080, 1920);  // same view, twice the pixels
  ExpectNear(camera.WorldToScreenPoint({11, 1, 0}), {660, 960, 10});
  // At 1920 / 16 = 120 pixels a unit the view is 9 units wide and 16 high, so its bottom-left
  // corner lies 4.5 left of and 8 below the camera.
  ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {10 - 4.5f, 1 - 8, 0});
}

TEST_F(CameraTest, ZeroSizeStaysFinite) {
  // A view of no height would mean dividing by zero to get pixels per unit. The test asks only for
  // finite results, not for particular ones.
  Camera& camera = MakeCamera("cam", {0, 0, -10}, 0);
  Vec3 screen = camera.WorldToScreenPoint({1, 1, 0});
  Vec3 back = camera.ScreenToWorldPoint({0, 0, 0});
  for (float v : {screen.x, screen.y, back.x, back.y}) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& ui = MakeCamera("ui", {});
  EXPECT_EQ(Camera::Main(), &ui);
  Camera& game = MakeCamera("game", {});
  game.gameObject().SetTag("MainCamera");
  Camera& later = MakeCamera("later", {});
  later.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &game);

  game.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &later);
  later.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &ui);
  // The other tagged camera is still inactive here, so this shows the tag winning over the older
  // untagged camera, not the order between the two tagged ones.
  game.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &game);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  Camera& camera = MakeCamera("cam", {});
  EXPECT_TRUE(camera.Draws(0));
  EXPECT_TRUE(camera.Draws(31));
  camera.cullingMask = (1 << 5) | 1;
  EXPECT_TRUE(camera.Draws(0));
  EXPECT_TRUE(camera.Draws(5));
  EXPECT_FALSE(camera.Draws(4));
  // Layers outside 0 to 31 have no bit in the mask, and shifting a 32-bit value by -1 or 32 is
  // undefined in C++, so the answer cannot be left to the shift.
  EXPECT_FALSE(camera.Draws(-1));
  EXPECT_FALSE(camera.Draws(32));
}

}  // namespace
}  // namespace Velmora::Platform
