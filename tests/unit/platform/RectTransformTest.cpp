/*
 * Checks the UI layout arithmetic from canvas scale to on-screen rectangles. Elements are
 * described in canvas units through anchors, pivot, size and anchored position, and the expected
 * results are mostly in screen pixels with y growing upwards. The two differ by the canvas's scale
 * factor, 0.5 on the fixture's screen, so most expected numbers are half of those passed in. The
 * screen size is global state: tests change it midway to force a new layout, and it has to be put
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class RectLayout : public ::testing::Test {
 protected:
  RectLayout() {
    Screen::SetSize(540, 960);  // half the reference resolution: 0.5 pixels a canvas unit
    GameObject& root = world->CreateObject("Canvas");
    canvas = &root.AddComponent<Canvas>();
  }
  // Screen outlives the fixture, so the default size is restored for whichever test runs next.
  ~RectLayout() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Makes an element under parent, or directly under the canvas when parent is null.
  RectTransform& Add(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 pivot, Vec2 sizeDelta, Vec2 anchored) {
    GameObject& object = world->CreateObject(name, parent ? parent : &canvas->transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.sizeDelta = sizeDelta;
    // Set last, because the anchored position is measured from the anchors and pivot assigned
    // above.
    rect.SetAnchoredPosition(anchored);
    return rect;
  }

  // Screen rectangle of an element: its bottom-left and top-right world corners.
  static Rect ScreenRect(RectTransform& rect) {
    Vec2 corners[4];
    rect.GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal, so their difference is the width and height only while the
    // element is not rotated.
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }

  static void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
    EXPECT_NEAR(actual.h, expected.h, 1e-3f);
  }

  ScopedWorld world;
  Canvas* canvas = nullptr;
};

TEST(CanvasScale, ScalesTheReferenceResolutionToTheScreen) {
  ScopedWorld world;
  Canvas& canvas = world->CreateObject("Canvas").AddComponent<Canvas>();
  struct Case {
    int width, height;
    float match, scale;
  };
  // Match 0 takes the width ratio and match 1 the height ratio against 1080 × 1920; values between
  // blend them geometrically. For 1080 × 2400 the ratios are 1 and 1.25, and match 0.5 gives the
  // square root of 1.25, about 1.118.
  const Case cases[] = {
      {1080, 1920, 0.5f, 1},    {540, 960, 0.5f, 0.5f},         {1080, 2400, 0, 1},
      {1080, 2400, 1, 1.25f},   {1080, 2400, 0.5f, 1.1180340f}, {1920, 1080, 0, 1.7777778f},
      {1920, 1080, 1, 0.5625f},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    canvas.matchWidthOrHeight = c.match;
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    // The canvas measures the screen in its own units, so its size is pixels divided by scale: 540
    // × 960 at 0.5 is again 1080 × 1920. The division magnifies rounding, hence the wider
    // tolerance.
    ExpectNear(canvas.size(), {c.width / c.scale, c.height / c.scale}, 1e-2f);
    canvas.UpdateLayout();
    // The canvas's transform sits at the screen centre in pixels and carries the scale, which is
    // why world corners of UI elements can be read as screen pixels.
    const Vec3 position = canvas.transform().position();
    EXPECT_FLOAT_EQ(position.x, c.width / 2.0f);
    EXPECT_FLOAT_EQ(position.y, c.height / 2.0f);
    EXPECT_NEAR(canvas.transform().lossyScale().x, c.scale, 1e-5f);
  }
  // This test does not use the fixture, so it restores the shared screen size itself.
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(RectLayout, PlacesElementsByAnchorsPivotAndAnchoredPosition) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect screen;  // expected on the 540×960 screen (canvas 1080×1920 at 0.5)
  };
  // Tracing "top-right corner": the anchor and pivot meet at pixel (540, 960), the offset (-20,
  // -40) becomes (-10, -20), and the 100 × 50 pixel box hangs left and down from there, giving x =
  // 430 and y = 890. Between separated anchors sizeDelta is added to the anchored span: 1080 - 40
  // = 1040 units, or 520 pixels, in "stretched with margins".
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {220, 455, 100, 50}},
      {"offset from the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {100, -50},
       {270, 430, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -40}, {430, 890, 100, 50}},
      {"bottom edge, pivot below",
       {0.5f, 0},
       {0.5f, 0},
       {0.5f, 0},
       {800, 80},
       {0, 40},
       {70, 20, 400, 40}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-40, -60},
       {0, 0},
       {10, 15, 520, 930}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, {0, 860, 540, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform& rect =
        Add(c.what, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
    ExpectRect(ScreenRect(rect), c.screen);
    // Reading the position back after layout must return what was set, in canvas units.
    ExpectNear(rect.anchoredPosition(), c.anchored);
  }
}

TEST_F(RectLayout, ChildrenLayOutInTheirParentsRectangle) {
  RectTransform& panel =
      Add("panel", nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {1000, 200}, {0, -40});
  RectTransform& left =
      Add("left", &panel.transform(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& badge =
      Add("badge", &panel.transform(), {1, 0}, {1, 0}, {0.5f, 0.5f}, {40, 40}, {0, 0});
  // The panel spans canvas x 40 to 1040 and y 1680 to 1880, which halves to this rectangle. Its
  // children's anchors are fractions of that rectangle, not of the canvas: "left" covers half its
  // width, and "badge" is centred on its bottom-right corner at pixel (520, 840).
  ExpectRect(ScreenRect(panel), {20, 840, 500, 100});
  ExpectRect(ScreenRect(left), {20, 840, 250, 100});
  // size() is in canvas units, twice the pixel size here.
  ExpectNear(left.size(), {500, 200});
  ExpectRect(ScreenRect(badge), {510, 830, 20, 20});
}

TEST_F(RectLayout, ElementsStayOnTheirAnchorsWhenTheScreenChanges) {
  RectTransform& corner = Add("corner", nullptr, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -40});
  RectTransform& child =
      Add("child", &corner.transform(), {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10});
  Screen::SetSize(1080, 2400);  // taller phone: canvas 1080 × 2400 at match 0.5 ≈ 1.118
  const float s = canvas->scaleFactor();
  const Vec2 size = canvas->size();
  // The anchored position stays the same number while the pixels change: the 20 unit inset is 10
  // pixels before the resize and about 22.4 after it.
  ExpectNear(corner.anchoredPosition(), {-20, -40});
  const Rect r = ScreenRect(corner);
  EXPECT_NEAR(r.x + r.w, 1080 - 20 * s, 1e-2f);
  EXPECT_NEAR(r.y + r.h, 2400 - 40 * s, 1e-2f);
  EXPECT_NEAR(r.w, 200 * s, 1e-2f);
  ExpectNear(child.anchoredPosition(), {10, 10});
  const Rect c = ScreenRect(child);
  EXPECT_NEAR(c.x, r.x + 10 * s, 1e-2f);
  EXPECT_NEAR(c.y, r.y + 10 * s, 1e-2f);
  // At scale 1.118 the canvas is about 2147 units high, so the element really followed a moved
  // corner.
  EXPECT_GT(size.y, 1920);
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform& rect = Add("rect", nullptr, {1, 0}, {1, 0}, {0.5f, 0.5f}, {100, 100}, {-100, 100});
  // Tweens and game code may move the transform itself.
  Vec3 local = rect.transform().localPosition();
  // Local units are canvas units, so the shift carries over unscaled: -100 - 30 = -130 and 100 + 5
  // = 105.
  rect.transform().SetLocalPosition({local.x - 30, local.y + 5, local.z});
  ExpectNear(rect.anchoredPosition(), {-130, 105});
  // ... and the element keeps that place relative to its anchor afterwards.
  Screen::SetSize(1080, 1920);
  ExpectNear(rect.anchoredPosition(), {-130, 105});
  // At scale 1 the pivot lies at (950, 105), and half of the 100 unit box is taken off on each
  // axis.
  ExpectRect(ScreenRect(rect), {1080 - 130 - 50, 105 - 50, 100, 100});
}

TEST_F(RectLayout, ReparentingKeepsTheWorldPlaceAndMeasuresFromTheNewAnchors) {
  RectTransform& panel = Add("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 400}, {100, 100});
  RectTransform& item =
      Add("item", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {0, 0});
  const Rect before = ScreenRect(item);
  // With true the world place is kept, so the anchored position has to change instead.
  item.transform().SetParent(&panel.transform(), true);
  ExpectRect(ScreenRect(item), before);
  // The panel's centre is canvas (-540 + 300, -960 + 300); the item is at the canvas centre.
  ExpectNear(item.anchoredPosition(), {540 - 300, 960 - 300});
}

TEST_F(RectLayout, ScreenPointsHitTheRectangle) {
  RectTransform& rect =
      Add("rect", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
  // The element covers x 220 to 320 and y 455 to 505 in pixels; the points below probe about one
  // pixel either side of those edges.
  EXPECT_TRUE(rect.ContainsScreenPoint({270, 480}));
  EXPECT_TRUE(rect.ContainsScreenPoint({221, 456}));
  EXPECT_FALSE(rect.ContainsScreenPoint({219, 480}));
  EXPECT_FALSE(rect.ContainsScreenPoint({270, 506}));
  // Local points are measured from the pivot in canvas units, so the top-right corner is half of
  // 200 × 100.
  ExpectNear(rect.ScreenToLocalPoint({320, 505}), {100, 50});
  // The rotated box covers x 245 to 295 and y 430 to 530, so a point above the old top edge now
  // hits and one near the old right edge misses.
  rect.transform().SetLocalRotation(90);  // now 100 wide, 200 high on the canvas
  EXPECT_TRUE(rect.ContainsScreenPoint({270, 525}));
  EXPECT_FALSE(rect.ContainsScreenPoint({310, 480}));
}

TEST_F(RectLayout, CanvasConvertsWorldAndScreenPoints) {
  GameObject& eye = world->CreateObject("eye");
  eye.transform().SetLocalPosition({1, 2, -10});
  Camera& camera = eye.AddComponent<Camera>();
  // Half the screen height, 480 pixels, shows 4 units.
  camera.orthographicSize = 4;  // 120 pixels a unit
  // The camera's centre is the canvas centre; one unit right is 120 px = 240 canvas units.
  ExpectNear(canvas->WorldToCanvasPoint(camera, {1, 2, 0}), {0, 0});
  ExpectNear(canvas->WorldToCanvasPoint(camera, {2, 1, 0}), {240, -240});
  // Canvas points have their origin at the centre, screen points at the bottom-left corner.
  ExpectNear(canvas->ScreenToCanvasPoint({0, 0}), {-540, -960});
  ExpectNear(canvas->CanvasToScreenPoint({240, -240}), {390, 360});
}

TEST_F(RectLayout, SceneFilesSetAndSaveAnchoredPositions) {
  RegisterPlatformComponents();
  const auto document = nlohmann::ordered_json::parse(R"({
    "name": "Ui",
    "objects": [
      { "name": "Hud",
        "components": [ { "type": "Canvas" } ],
        "children": [
          { "name": "Coins", "transform": { "position": [5, 5, 0] },
            "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                              "pivot": [0, 1], "sizeDelta": [300, 80],
                              "anchoredPosition": [40, -30] } ] } ] } ] })");
  std::vector<GameObject*> built = SceneFile::Build(world.world(), document, "inline");
  ASSERT_EQ(built.size(), 1u);
  RectTransform* coins = world->Find("/Hud/Coins")->GetComponent<RectTransform>();
  ASSERT_NE(coins, nullptr);
  // The file also gives Coins a transform position of (5, 5, 0); the anchored position must win
  // over it.
  ExpectNear(coins->anchoredPosition(), {40, -30});
  // The top-left pivot sits 20 pixels in and 15 down, and the box is 150 × 40 pixels.
  ExpectRect(ScreenRect(*coins), {20, 960 - 15 - 40, 150, 40});

  const nlohmann::ordered_json saved = SceneFile::ObjectToJson(*world->Find("/Hud/Coins"));
  const auto& fields = saved.at("components").at(0);
  // nlohmann compares integers and floating-point numbers by value, so 40 matches a saved 40.0.
  EXPECT_EQ(fields.at("anchoredPosition"), nlohmann::ordered_json::parse("[40, -30]"));
  EXPECT_EQ(fields.at("sizeDelta"), nlohmann::ordered_json::parse("[300, 80]"));
}

// A portrait HUD laid out on phones and desktop windows: bars keep to their edges across the
// whole width, corner buttons to their corners, a centred popup keeps its shape, all at
// the canvas's scale (the geometric mean of the two ratios at match 0.5), inside the screen.
TEST_F(RectLayout, AHudLaysOutInBothOrientations) {
  RectTransform& top = Add("top bar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0});
  RectTransform& bottom =
      Add("bottom bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 300}, {0, 20});
  RectTransform& popup =
      Add("popup", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 600}, {0, 0});
  RectTransform& corner = Add("settings", nullptr, {1, 1}, {1, 1}, {1, 1}, {150, 150}, {-20, -20});
  struct Case {
    int width, height;
  };
  const Case cases[] = {{1080, 1920}, {1920, 1080}, {720, 1280},
                        {1001, 777},  {2400, 1080}, {1080, 2400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    Screen::SetSize(c.width, c.height);
    // Swapping width and height leaves the product unchanged, so 1920 × 1080 has scale 1 just like
    // 1080 × 1920, while 720 × 1280 has about 0.667.
    const float s = std::sqrt(w / 1080 * h / 1920);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    ExpectRect(ScreenRect(top), {0, h - 200 * s, w, 200 * s});
    ExpectRect(ScreenRect(bottom), {20 * s, 20 * s, w - 40 * s, 300 * s});
    ExpectRect(ScreenRect(popup), {w / 2 - 400 * s, h / 2 - 300 * s, 800 * s, 600 * s});
    ExpectRect(ScreenRect(corner), {w - 170 * s, h - 170 * s, 150 * s, 150 * s});
    for (RectTransform* rect : {&top, &bottom, &popup, &corner}) {
      const Rect r = ScreenRect(*rect);
      // The slack of a hundredth of a pixel absorbs float rounding for bars that touch the edge
      // exactly.
      EXPECT_GE(r.x, -1e-2f);
      EXPECT_GE(r.y, -1e-2f);
      EXPECT_LE(r.x + r.w, w + 1e-2f);
      EXPECT_LE(r.y + r.h, h + 1e-2f);
    }
  }
}

}  // namespace
}  // namespace Velmora::Platform
