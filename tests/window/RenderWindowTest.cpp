// Draws a small scene through the real window and renderer (SDL's offscreen driver in the
// test environment) and checks the pixels of the saved screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <tuple>

#include "platform/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/ImmediateGui.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Velmora::Platform {
namespace {

// Builds small scenes in a world, renders them through a real window and compares pixels or frame
// statistics with positions worked out by hand. The fixture opens the window, registers its
// graphics device with the static Renderer and adds a camera; a test then adds objects, asks
// Renderer for a frame and probes the picture. Every test runs twice, once for each renderer, with
// the same expectations. The expected coordinates depend on the window size, the camera's size and
// the canvas scale together, so changing one of these means recomputing the probes.
constexpr int kWidth = 270;
// With the width this gives 9:16, the shape of a 1080×1920 canvas, so both axes scale alike: 270 /
// 1080 = 480 / 1920 = 0.25.
constexpr int kHeight = 480;
// Equal channels of 51 in 8 bits, so none of the colour tests for red, blue, yellow or white ink
// accepts bare background.
const Color kBackground{0.2f, 0.2f, 0.2f, 1};

// The bool parameter becomes forceSoftware. Renderer holds its device in static state, so each
// test sets it in SetUp and clears it in TearDown. A failed assertion in SetUp skips the test
// body, but TearDown still runs.
class RenderWindow : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The folder comes from the path the compiler recorded for this source, so the fixtures must
    // still be there at run time. It is set before a test names a picture such as art/white.svg.
    Assets::SetRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures");
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.forceSoftware = GetParam();
    std::string error;
    window = OpenWindow(options, &error);
    ASSERT_TRUE(window) << error;
    // Renderer gets a bare pointer while the fixture keeps the window that provides the device, so
    // the pointer has to be withdrawn before the window goes.
    Renderer::SetDevice(&window->device());

    GameObject& eye = world->CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    // Sprites are placed at z = 0, ten units in front of the camera.
    eye.transform().SetLocalPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = 5;  // 48 pixels a unit on a 480-pixel-high screen
    camera.backgroundColor = kBackground;
  }
  void TearDown() override {
    // Cleared before the window is reset, otherwise Renderer would keep a pointer to a device
    // whose window is gone.
    Renderer::SetDevice(nullptr);
    window.reset();
  }

  // Places the picture's object at z = 0 in world units, y up. The returned reference lets a test
  // change flipX, colour or order before the first frame is drawn.
  SpriteRenderer& AddSprite(const char* name, const char* path, float ppu, Vec2 at) {
    GameObject& object = world->CreateObject(name);
    object.transform().SetLocalPosition({at.x, at.y, 0});
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite(path, ppu);
    return sprite;
  }

  // Uses one point as both anchors and pivot. The position is then the offset from that point of
  // the parent to the same point of the rectangle, and sizeDelta is the whole size because the
  // anchors span nothing. With anchor (0.5, 1) and position (0, -40) the top edge lies 40 units
  // below the parent's top, centred.
  RectTransform& AddRect(const char* name, Transform& parent, Vec2 anchor, Vec2 position,
                         Vec2 size) {
    GameObject& object = world->CreateObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return rect;
  }

  // Compares red, green and blue separately and ignores alpha. The tolerance absorbs rounding and
  // small differences between renderers: for a wanted 153, values from 145 to 161 pass.
  static ::testing::AssertionResult Near(Rgba8 actual, Color expected, int tolerance = 8) {
    const Rgba8 want = ToRgba8(expected);
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, want.r) || off(actual.g, want.g) || off(actual.b, want.b)) {
      return ::testing::AssertionFailure()
             << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
             << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
    }
    return ::testing::AssertionSuccess();
  }

  // A pixel of a shot and the colour it should have.
  struct Probe {
    int x, y;  // device pixels from the top-left
    Color expected;
    const char* what;
  };
  static void ExpectPixels(const PixelImage& shot, std::span<const Probe> probes) {
    for (const Probe& p : probes) {
      EXPECT_TRUE(Near(shot.At(p.x, p.y), p.expected)) << p.what << " at " << p.x << ", " << p.y;
    }
  }

  // Pixels in [x0, x1) × [y0, y1) (device pixels, from the top) that `match` accepts.
  template <class F>
  static int Count(const PixelImage& image, int x0, int y0, int x1, int y1, F&& match) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += match(image.At(x, y)) ? 1 : 0;
    }
    return n;
  }

  // Bounding box of the pixels `match` accepts inside [x0, x1) × [y0, y1).
  struct Box {
    // Starts inverted so that the first accepted pixel sets all four edges. The far edges are
    // inclusive, so x1 - x0 is one less than the width in pixels. If nothing matches, the box
    // stays at 1 << 30 and -1, which fails a check on its centre but passes an upper bound on x1
    // or y1.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    float cx() const { return (x0 + x1) / 2.0f; }
    float cy() const { return (y0 + y1) / 2.0f; }
  };
  template <class F>
  static Box Ink(const PixelImage& image, int x0, int y0, int x1, int y1, F&& match) {
    Box box;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (!match(image.At(x, y))) continue;
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
      }
    }
    return box;
  }

  // Declared before the window, so it is destroyed after it; TearDown has already closed the
  // window by then.
  ScopedWorld world;
  std::unique_ptr<Window> window;
};

TEST_P(RenderWindow, ScreenshotShowsSpritesTextsAndInterfaceWhereTheSceneSays) {
  // Sprites: 100 px at 100 px a unit is one unit, 48 screen pixels.
  AddSprite("plain", "art/quadrants.svg", 100, {-1.5f, 2.5f});
  // The mirrored copy swaps left and right only: its centre is at device x 135 + 1.5 × 48 = 207,
  // and the probes 12 pixels either side expect the colours of the plain one exchanged.
  AddSprite("mirrored", "art/quadrants.svg", 100, {1.5f, 2.5f}).flipX = true;
  // The first-made sprite draws on top because of its sortingOrder.
  SpriteRenderer& front = AddSprite("front", "art/white.svg", 64, {-0.25f, 0});
  front.color = {1, 0, 0, 1};
  front.sortingOrder = 1;
  AddSprite("back", "art/white.svg", 64, {0.25f, 0}).color = {0, 0, 1, 1};

  // Interface on a 1080×1920 canvas: a quarter of a pixel a canvas unit here.
  GameObject& canvasObject = world->CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Transform& canvas = canvasObject.transform();
  // In device pixels the panel is 250 × 50, from x 10 to 260 and y 10 to 60, which gives the
  // bounds used for the text checks below.
  RectTransform& panel = AddRect("Panel", canvas, {0.5f, 1}, {0, -40}, {1000, 200});
  panel.gameObject().AddComponent<Image>();  // plain white
  for (auto [name, text, color, anchorMin, anchorMax] :
       {std::tuple{"Chinese", "中文字", Color{1, 0, 0, 1}, Vec2(0, 0), Vec2(0.5f, 1)},
        std::tuple{"Latin", "Latin", Color{0, 0, 1, 1}, Vec2(0.5f, 0), Vec2(1, 1)}}) {
    GameObject& label = world->CreateObject(name, &panel.transform());
    RectTransform& rect = label.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // The anchors are apart here, so a zero sizeDelta makes the label exactly the span between
    // them: half the panel, 125 × 50 pixels.
    rect.sizeDelta = {0, 0};
    Text& t = label.AddComponent<Text>();
    t.SetText(text);
    t.fontSize = 120;
    t.color = color;
  }
  // A world-space label: 50 × 0.01 = half a unit high, centred on its position.
  GameObject& worldLabel = world->CreateObject("WorldLabel");
  worldLabel.transform().SetLocalPosition({0, -1.5f, 0});
  Text& worldText = worldLabel.AddComponent<Text>();
  worldText.SetText("世界");
  worldText.fontSize = 50;
  worldText.color = {1, 1, 0, 1};

  // Device x 35..235 and y 450..470. Half filled, it is green up to x 135 and leaves the
  // background showing beyond, hence probes at 85 and 185.
  RectTransform& bar = AddRect("Bar", canvas, {0.5f, 0}, {0, 40}, {800, 80});
  Image& fill = bar.gameObject().AddComponent<Image>();
  fill.color = {0, 1, 0, 1};
  fill.type = Image::Type::Filled;
  fill.fillAmount = 0.5f;
  // A 50-pixel square centred on device (135, 390), since -600 units is 150 pixels below the
  // middle. The group's alpha mixes white with the background: 0.5 × 1 + 0.5 × 0.2 = 0.6.
  RectTransform& faded = AddRect("Faded", canvas, {0.5f, 0.5f}, {0, -600}, {200, 200});
  faded.gameObject().AddComponent<Image>();
  faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;

  Renderer::RenderFrame();
  // The process id keeps test processes that run at the same time from writing to the same file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("velmora-render-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(Renderer::SaveScreenshot(file.string()));
  PixelImage shot;
  ASSERT_TRUE(LoadPng(file.string(), shot));
  if (const char* keep = std::getenv("VELMORA_KEEP_SCREENSHOT")) {
    // Copied before the temporary file is removed. Both renderer variants use the same target, so
    // without overwrite_existing the second copy would throw; with it, the later run's picture
    // remains.
    std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::remove(file);
  // Confirms that the requested renderer really opened. If the accelerated variant came up as
  // software, the pixel checks alone could still pass.
  EXPECT_EQ(window->device().name(), GetParam() ? "software" : "opengl");
  // Checked before the probes because their coordinates hold only for this size.
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};
  const Probe probes[] = {
      {5, 240, kBackground, "background"},
      {51, 108, red, "sprite top-left"},
      {75, 108, green, "sprite top-right"},
      {51, 132, blue, "sprite bottom-left"},
      {75, 132, yellow, "sprite bottom-right"},
      {195, 108, green, "mirrored sprite top-left"},
      {219, 108, red, "mirrored sprite top-right"},
      {195, 132, yellow, "mirrored sprite bottom-left"},
      {219, 132, blue, "mirrored sprite bottom-right"},
      {135, 240, red, "overlap: higher sortingOrder on top"},
      {155, 240, blue, "the lower sprite beside it"},
      {20, 15, Color::White(), "panel"},
      {85, 460, green, "filled half of the bar"},
      {185, 460, kBackground, "empty half of the bar"},
      {135, 390, {0.6f, 0.6f, 0.6f, 1}, "image at half alpha over the background"},
  };
  // Must run on the saved picture's coordinates, where y grows downwards: world y 2.5 becomes 240
  // - 2.5 × 48 = 120, the centre of the quadrant sprites.
  ExpectPixels(shot, probes);

  // Texts: ink of each text's colour inside its own half of the panel (device x 10..135 and
  // 135..260, y 10..60), none of it in the other half.
  auto reddish = [](Rgba8 c) { return c.r > 180 && c.g < 120 && c.b < 120; };
  // The limits drop faint glyph edges. Blue covering half a white pixel gives about (128, 128,
  // 255), which fails the test for red below 120.
  auto bluish = [](Rgba8 c) { return c.b > 180 && c.r < 120 && c.g < 120; };
  EXPECT_GT(Count(shot, 10, 10, 135, 60, reddish), 60) << "Chinese text";
  EXPECT_EQ(Count(shot, 135, 10, 260, 60, reddish), 0);
  EXPECT_GT(Count(shot, 135, 10, 260, 60, bluish), 60) << "Latin text";
  EXPECT_EQ(Count(shot, 10, 10, 135, 60, bluish), 0);
  // Each centred in its half of the panel.
  const Box chinese = Ink(shot, 10, 10, 135, 60, reddish);
  // Pixels 10 to 134 have their middle at 72, and 135 to 259 at 197. The margin of 4 leaves room
  // for glyphs that do not fill their cells evenly.
  EXPECT_NEAR(chinese.cx(), 72, 4);
  EXPECT_NEAR(chinese.cy(), 35, 4);
  const Box latin = Ink(shot, 135, 10, 260, 60, bluish);
  EXPECT_NEAR(latin.cx(), 197, 4);
  EXPECT_NEAR(latin.cy(), 35, 4);

  // The world label: 24 pixels high around world (0, -1.5), device (135, 312).
  auto yellowish = [](Rgba8 c) { return c.r > 180 && c.g > 180 && c.b < 120; };
  // The search starts at y 160 to stay below the yellow quadrants of the two sprites, which end at
  // y 144.
  const Box label = Ink(shot, 0, 160, kWidth, 400, yellowish);
  EXPECT_NEAR(label.cx(), 135, 4);
  EXPECT_NEAR(label.cy(), 312, 4);
  // Ink is shorter than the 24-pixel font size, so heights from 15 to 25 are accepted.
  EXPECT_NEAR(label.y1 - label.y0, 20, 5);
}

TEST_P(RenderWindow, UnchangedTextIsNotRasterisedAgain) {
  GameObject& canvasObject = world->CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  GameObject& label = world->CreateObject("Label", &canvasObject.transform());
  label.AddComponent<RectTransform>().sizeDelta = {800, 200};
  Text& text = label.AddComponent<Text>();
  text.SetText("等级 Level 1");

  Renderer::RenderFrame();
  // Read only after a frame has been drawn; the assertion stops the test before a null atlas is
  // dereferenced.
  ASSERT_NE(Renderer::glyphAtlas(), nullptr);
  const int afterFirst = Renderer::glyphAtlas()->rasterizedCount();
  // The text has eight different characters, counting the space: 等, 级, space, L, e, v, l and 1.
  // The second e and the second space need no glyph of their own.
  EXPECT_GE(afterFirst, 8);
  for (int i = 0; i < 5; ++i) Renderer::RenderFrame();
  EXPECT_EQ(Renderer::glyphAtlas()->rasterizedCount(), afterFirst);

  // A new text rasterises only the characters not seen at that size yet.
  text.SetText("等级 Level 2");
  Renderer::RenderFrame();
  // Only the 2 is new, so the count rises by exactly one; a higher count would mean glyphs from
  // the earlier text were made again.
  EXPECT_EQ(Renderer::glyphAtlas()->rasterizedCount(), afterFirst + 1);
}

// Immediate-mode labels sit at their rectangle's upper left over everything else, in their
// colour, and last one frame.
TEST_P(RenderWindow, ImmediateLabelsDrawOverTheInterfaceForTheirFrameOnly) {
  GameObject& canvasObject = world->CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  // Sized in canvas units, so it covers 67.5 × 25 device pixels in the upper left corner. The
  // label's rectangle below is in device pixels and starts on top of it.
  RectTransform& cover = AddRect("Cover", canvasObject.transform(), {0, 1}, {0, 0}, {270, 100});
  cover.gameObject().AddComponent<Image>().color = Color{0, 0, 1, 1};

  auto red = [](Rgba8 p) { return p.r > 180 && p.g < 80 && p.b < 80; };
  // Labels belong to the frame begun here, so Label has to come between this call and the capture.
  ImmediateGui::BeginFrame();
  ImmediateGui::Label({0, 0, kWidth, 20}, "16.7 ms, 60 fps", 20, Color{1, 0, 0, 1});
  PixelImage shot;
  ASSERT_TRUE(Renderer::CaptureFrame(shot));
  const Box ink = Ink(shot, 0, 0, kWidth, kHeight, red);
  // Also guards the upper bounds on the box, such as y1 < 24, which an empty box with y1 = -1
  // would pass.
  EXPECT_GT(Count(shot, 0, 0, kWidth, kHeight, red), 60);
  EXPECT_LT(ink.x0, 6) << "anchored at the left edge";
  EXPECT_LT(ink.y0, 8) << "anchored at the top edge";
  EXPECT_LT(ink.y1, 24) << "one line of 20 pixels";
  EXPECT_GT(ink.x1, 80) << "the whole text";

  // Begins a frame without adding a label. Nothing else in the scene is red, so the whole picture
  // can be searched for leftovers.
  ImmediateGui::BeginFrame();
  ASSERT_TRUE(Renderer::CaptureFrame(shot));
  EXPECT_EQ(Count(shot, 0, 0, kWidth, kHeight, red), 0);
}

TEST_P(RenderWindow, ThousandsOfSpritesOfOnePictureTakeOneDrawCall) {
  for (int i = 0; i < 5000; ++i) {
    // Fifty columns by a hundred rows, a tenth of a unit apart. The integer division picks the
    // row: i = 149 gives column 49 and row 2, at (2.4, -4.8). All centres lie within the camera's
    // view of ±2.8125 by ±5 units, so the count of 5000 does not depend on how sprites off screen
    // are treated.
    AddSprite("cell", "art/white.svg", 640,
              {static_cast<float>(i % 50) * 0.1f - 2.5f, static_cast<float>(i / 50) * 0.1f - 5.0f});
  }
  Renderer::RenderFrame();
  EXPECT_EQ(Renderer::lastFrameStats().worldGraphics, 5000);
  // Holds because the sprites share one picture and no masks or differing orders come between
  // them.
  EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
  EXPECT_EQ(Renderer::lastFrameStats().vertices, 5000 * 4);
}

TEST_P(RenderWindow, MaskedSpritesShowOnlyInsideOrOutsideTheMasksAndKeepTheirOrder) {
  // 48 pixels a unit: world (x, y) is device (135 + 48x, 240 − 48y).
  auto square = [&](const char* name, Vec2 at, Vec2 size, Color color, int order,
                    SpriteMaskInteraction interaction) {
    // The explicit size, in world units, is what the positions of the probes rely on. The order
    // goes from 0 to 3 across the calls, so masked sprites are drawn between two unmasked ones.
    SpriteRenderer& sprite = AddSprite(name, "art/white.svg", 64, at);
    sprite.size = size;
    sprite.color = color;
    sprite.sortingOrder = order;
    sprite.maskInteraction = interaction;
  };
  square("under", {0, 0}, {4, 4}, {0, 1, 0, 1}, 0, SpriteMaskInteraction::None);
  square("inside", {0, 0}, {4, 4}, {1, 0, 0, 0.5f}, 1, SpriteMaskInteraction::VisibleInsideMask);
  // Covers world x 1..3 and y 0..2. The mask hides the part up to x = 2, so blue remains only from
  // device x 231 to the screen's right edge.
  square("outside", {2, 1}, {2, 2}, {0, 0, 1, 1}, 2, SpriteMaskInteraction::VisibleOutsideMask);
  square("over", {1, 1}, {0.5f, 0.5f}, {1, 1, 0, 1}, 3, SpriteMaskInteraction::None);
  GameObject& maskObject = world->CreateObject("mask");  // covers x and y in [0, 2]
  maskObject.transform().SetLocalPosition({1, 1, 0});
  SpriteMask& mask = maskObject.AddComponent<SpriteMask>();
  mask.sprite = Sprite("art/white.svg", 64);
  mask.size = {2, 2};

  PixelImage shot;
  ASSERT_TRUE(Renderer::CaptureFrame(shot));
  // The inside sprite has alpha 0.5 over opaque green: 0.5 × red + 0.5 × green = (0.5, 0.5, 0).
  const Color green{0, 1, 0, 1}, halfRedOnGreen{0.5f, 0.5f, 0, 1}, blue{0, 0, 1, 1};
  const Probe probes[] = {
      {20, 20, kBackground, "background"},
      {100, 280, green, "outside the mask the inside-masked sprite is not drawn"},
      {160, 200, halfRedOnGreen, "inside the mask it blends over what lies below"},
      {220, 220, halfRedOnGreen, "the outside-masked sprite is hidden inside the mask"},
      {255, 192, blue, "and shown outside it"},
      {183, 192, {1, 1, 0, 1}, "a later unmasked sprite draws over the masked ones"},
  };
  ExpectPixels(shot, probes);
  // The inside and outside sprites need opposite mask tests, so each makes a run of its own; the
  // unmasked sprites below and above are not counted.
  EXPECT_EQ(Renderer::lastFrameStats().maskedRuns, 2);

  // Once the mask interaction is none the sprite draws everywhere again.
  world->Find("inside")->GetComponent<SpriteRenderer>()->maskInteraction =
      SpriteMaskInteraction::None;
  ASSERT_TRUE(Renderer::CaptureFrame(shot));
  // The same pixel was plain green in the first capture, because it lies outside the mask at world
  // (-0.73, -0.83).
  EXPECT_TRUE(Near(shot.At(100, 280), halfRedOnGreen));
}

TEST_P(RenderWindow, InterfaceLooksShowOutlinesRadialFillsClipsAndAHoleInAnOverlay) {
  // A canvas of 270 × 480 units: one unit a pixel, origin of anchored positions the centre.
  GameObject& canvasObject = world->CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>().referenceResolution = {kWidth, kHeight};
  Transform& canvas = canvasObject.transform();
  const Vec2 centre{0.5f, 0.5f};

  // Top: a white label with a thick red outline and a blue shadow (device y 20..80).
  RectTransform& labelRect = AddRect("Label", canvas, centre, {0, 190}, {250, 60});
  Text& label = labelRect.gameObject().AddComponent<Text>();
  label.SetText("OK 好");
  label.fontSize = 48;
  label.outlineColor = {1, 0, 0, 1};
  label.outlineWidth = 3;
  label.shadowColor = {0, 0, 1, 1};
  // Interface y points up, so -8 moves the shadow down the screen.
  label.shadowOffset = {8, -8};

  // A quarter of a green dial, from the bottom clockwise: its bottom-left quadrant
  // (device x 35..85, y 170..220 of the 35..135 × 120..220 square).
  RectTransform& dialRect = AddRect("Dial", canvas, centre, {-50, 70}, {100, 100});
  Image& dial = dialRect.gameObject().AddComponent<Image>();
  dial.color = {0, 1, 0, 1};
  dial.type = Image::Type::Filled;
  dial.fillMethod = Image::FillMethod::Radial360;
  dial.fillAmount = 0.25f;

  // A clipped list: a yellow 100 × 200 row in a 100 × 50 viewport at device y 145..195.
  RectTransform& view = AddRect("Viewport", canvas, centre, {80, 70}, {100, 50});
  // Without clipping the row would cover device y 70..270. The probes at y 140 and 200 lie within
  // that span but 5 pixels past the viewport, so they show background only if the clip works.
  view.gameObject().AddComponent<RectMask>();
  RectTransform& row = AddRect("Row", view.transform(), centre, {0, 0}, {100, 200});
  row.gameObject().AddComponent<Image>().color = {1, 1, 0, 1};

  // Bottom: a dark overlay over a white panel with a 60 × 60 hole at device (135, 360).
  RectTransform& panel = AddRect("Panel", canvas, centre, {0, -120}, {200, 160});
  panel.gameObject().AddComponent<Image>();
  RectTransform& hole = AddRect("Hole", canvas, centre, {0, -120}, {60, 60});
  hole.gameObject().AddComponent<Image>();
  hole.gameObject().AddComponent<Mask>().showMaskGraphic = false;
  // Being a child of the hole puts the overlay under its mask, and drawOutsideMask turns the test
  // round: it is drawn everywhere except over the 60 × 60 square. On the white panel, black at
  // alpha 0.75 leaves 0.25.
  RectTransform& overlay = AddRect("Overlay", hole.transform(), centre, {0, 0}, {200, 160});
  Image& dark = overlay.gameObject().AddComponent<Image>();
  dark.color = {0, 0, 0, 0.75f};
  dark.drawOutsideMask = true;

  PixelImage shot;
  ASSERT_TRUE(Renderer::CaptureFrame(shot));
  if (const char* keep = std::getenv("VELMORA_KEEP_TOOLKIT_SCREENSHOT")) {
    // Writes the capture already in memory, so an unset variable leaves no file behind.
    window->device().SavePngFile(keep, shot);
  }
  const Color green{0, 1, 0, 1}, yellow{1, 1, 0, 1}, white = Color::White();
  const Color dimmed{0.25f, 0.25f, 0.25f, 1};
  const Probe probes[] = {
      {50, 205, green, "the dial's filled quadrant"},
      {120, 130, kBackground, "the dial's unfilled top right"},
      {50, 135, kBackground, "the dial's top left, past the sweep"},
      {120, 205, kBackground, "the dial's bottom right, before the sweep"},
      {215, 170, yellow, "the row inside the viewport"},
      {215, 140, kBackground, "the row clipped above the viewport"},
      {215, 200, kBackground, "the row clipped below it"},
      {135, 360, white, "the panel through the hole"},
      {60, 300, dimmed, "the panel under the overlay"},
      {5, 470, kBackground, "outside everything"},
  };
  ExpectPixels(shot, probes);
  // The label: white ink, red outline around it, blue shadow below and right of it.
  auto whitish = [](Rgba8 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto reddish = [](Rgba8 c) { return c.r > 180 && c.g < 100 && c.b < 100; };
  auto bluish = [](Rgba8 c) { return c.b > 180 && c.r < 100 && c.g < 100; };
  // The search stops at y 90, well above the white panel that starts at y 280, so the white ink
  // counted here is the label's.
  EXPECT_GT(Count(shot, 10, 10, 260, 90, whitish), 100);
  EXPECT_GT(Count(shot, 10, 10, 260, 90, reddish), 100);
  EXPECT_GT(Count(shot, 10, 10, 260, 90, bluish), 30);
  const Box text = Ink(shot, 10, 10, 260, 90, whitish);
  const Box outline = Ink(shot, 10, 10, 260, 90, reddish);
  const Box shadow = Ink(shot, 10, 10, 260, 90, bluish);
  EXPECT_LT(outline.x0, text.x0);
  EXPECT_GT(outline.x1, text.x1);
  // The shadow is shifted by 8 pixels and the outline is only 3 wide, so the shadow must reach
  // further right and down.
  EXPECT_GT(shadow.x1, outline.x1);
  EXPECT_GT(shadow.y1, outline.y1);
}

// The accelerated renderer (Mesa's OpenGL on machines without a GPU) and the fallback.
INSTANTIATE_TEST_SUITE_P(Renderers, RenderWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           // Names the variants instead of numbering them. GoogleTest accepts only
                           // letters, digits and underscores here, and the names must differ.
                           return param.param ? "Software" : "Accelerated";
                         });

}  // namespace
}  // namespace Velmora::Platform
