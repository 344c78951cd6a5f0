// The renderer's front end on a recording device: what is drawn, in which order, where.
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingScene.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {
namespace {

using Testing::RecordingDevice;

class RendererTest : public Testing::RecordingScene {
 protected:
  SpriteRenderer& AddSprite(const char* path, Vec2 at, int order = 0) {
    GameObject& object = world->CreateObject(path);
    object.transform().SetLocalPosition({at.x, at.y, 0});
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite(path);
    sprite.sortingOrder = order;
    return sprite;
  }

  // Draw calls of the last frame by the file of their texture ("" for untextured).
  std::vector<std::string> DrawnFiles() const {
    std::vector<std::string> files;
    for (const auto& d : device.draws) files.push_back(device.FileOf(d.texture));
    return files;
  }
};

TEST(RendererWithoutDevice, DoesNothingAndSaysSoForScreenshots) {
  ScopedWorld world;
  world->CreateObject("cam").AddComponent<Camera>();
  Renderer::RenderFrame();
  Log::ScopedCapture log;
  EXPECT_FALSE(Renderer::SaveScreenshot("/tmp/never-written.png"));
  EXPECT_EQ(log.Count("never-written.png"), 1);
  EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));
  EXPECT_EQ(Renderer::glyphAtlas(), nullptr);
}

TEST_F(RendererTest, PlacesASpriteThroughTheCameraWithTheTopLeftCornerFirst) {
  // box.svg is 200 × 100 px: 2 × 1 units, 192 × 96 pixels on screen.
  SpriteRenderer& sprite = AddSprite("art/box.svg", {1, 0.5f});
  sprite.color = {1, 0.5f, 0, 0.5f};
  Renderer::RenderFrame();
  ASSERT_EQ(device.draws.size(), 1u);
  const auto& v = device.draws[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // Centre at screen (270 + 96, 480 + 48), device y = 960 − 480 − 48 = 432.
  EXPECT_FLOAT_EQ(v[0].x, 366 - 96);
  EXPECT_FLOAT_EQ(v[0].y, 432 - 48);
  EXPECT_FLOAT_EQ(v[2].x, 366 + 96);
  EXPECT_FLOAT_EQ(v[2].y, 432 + 48);
  EXPECT_EQ(v[0].u, 0);
  EXPECT_EQ(v[0].v, 0);
  EXPECT_EQ(v[2].u, 1);
  EXPECT_EQ(v[2].v, 1);
  EXPECT_EQ(v[0].color, (Rgba8{255, 128, 0, 128}));
  // Rasterised for its 192 drawn pixels.
  ASSERT_EQ(device.svgLoads.size(), 1u);
  EXPECT_EQ(device.svgLoads[0].width, 256);
  EXPECT_EQ(device.presents, 1);
  EXPECT_EQ(device.clears, std::vector<Color>{camera->backgroundColor});

  sprite.flipX = true;
  sprite.sprite = Sprite("art/box.svg", 100, {0, 0});  // pivot at the bottom-left corner
  device.ClearLog();
  Renderer::RenderFrame();
  const auto& flipped = device.draws.at(0).vertices;
  // Mirrored about the pivot: the picture now extends to the left of the position.
  EXPECT_FLOAT_EQ(flipped[0].x, 366 - 192);
  EXPECT_FLOAT_EQ(flipped[2].x, 366);
  EXPECT_EQ(flipped[0].u, 1);
  EXPECT_EQ(flipped[2].u, 0);
}

TEST_F(RendererTest, WorldGraphicsDrawBySortingOrderThenCreation) {
  SpriteRenderer& first = AddSprite("art/box.svg", {0, 0}, 2);
  AddSprite("art/dot.svg", {0, 0}, 1);
  AddSprite("art/box.svg", {0.1f, 0}, 1);
  AddSprite("art/dot.svg", {0.2f, 0}, -1);
  Renderer::RenderFrame();
  // All overlap, so nothing may be regrouped: dot(-1), dot(1), box(1), box(2).
  EXPECT_EQ(DrawnFiles(), (std::vector<std::string>{"dot.svg", "box.svg"}));
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.draws[0].vertices.size(), 8u);  // dot(-1) and dot(1) are consecutive
  EXPECT_FLOAT_EQ(device.draws[0].vertices[0].x, 270 + 0.2f * 96 - 48);  // dot(-1) first
  EXPECT_EQ(device.draws[1].vertices.size(), 8u);
  EXPECT_EQ(Renderer::lastFrameStats().worldGraphics, 4);

  // A changed order counts from the next frame, although the same graphics are drawn.
  first.sortingOrder = -2;
  device.ClearLog();
  Renderer::RenderFrame();
  EXPECT_EQ(DrawnFiles(), (std::vector<std::string>{"box.svg", "dot.svg", "box.svg"}));
}

TEST_F(RendererTest, TenThousandCellsAndTenThousandBurstsReachTheDeviceInTwoCalls) {
  // Created interleaved, as a running game makes them; the bursts sort above the cells.
  for (int i = 0; i < 10000; ++i) {
    const Vec2 at{static_cast<float>(i % 100) * 0.05f - 2.5f,
                  static_cast<float>(i / 100) * 0.09f - 4.5f};
    AddSprite("art/dot.svg", at, 0).size = {0.1f, 0.1f};
    AddSprite("art/box.svg", at + Vec2{0.02f, 0.02f}, 1).size = {0.1f, 0.05f};
  }
  for (int frame = 0; frame < 2; ++frame) {  // the second frame reuses everything
    device.ClearLog();
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnFiles(), (std::vector<std::string>{"dot.svg", "box.svg"}));
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].vertices.size(), 40000u);
    EXPECT_EQ(device.draws[1].vertices.size(), 40000u);
    EXPECT_EQ(device.draws[1].indices.size(), 60000u);
  }
}

TEST_F(RendererTest, SpritesScaledToNothingDrawNothingAndEachFrameShowsTheCurrentState) {
  // dot.svg is 100 px square: 96 × 96 pixels on screen; all three overlap.
  SpriteRenderer& below = AddSprite("art/dot.svg", {0, 0}, 0);
  SpriteRenderer& pooled = AddSprite("art/box.svg", {0.1f, 0}, 1);
  AddSprite("art/dot.svg", {0.2f, 0}, 2);
  pooled.transform().SetLocalScale({0, 0, 0});
  Renderer::RenderFrame();
  // Nothing of the idle one: not even its picture is made, so the dots share a call.
  EXPECT_EQ(DrawnFiles(), std::vector<std::string>{"dot.svg"});
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].vertices.size(), 8u);
  EXPECT_EQ(Renderer::lastFrameStats().worldGraphics, 3);
  for (const auto& load : device.svgLoads) EXPECT_EQ(load.path.find("box.svg"), std::string::npos);

  // One axis at zero covers no pixel either.
  pooled.transform().SetLocalScale({1, 0, 1});
  device.ClearLog();
  Renderer::RenderFrame();
  EXPECT_EQ(DrawnFiles(), std::vector<std::string>{"dot.svg"});

  // Played again, recoloured and moved without anything else changing: all of it shows.
  pooled.transform().SetLocalScale({1, 1, 1});
  pooled.color = {1, 1, 1, 0.5f};
  below.transform().SetLocalPosition({-0.5f, 0, 0});
  device.ClearLog();
  Renderer::RenderFrame();
  EXPECT_EQ(DrawnFiles(), (std::vector<std::string>{"dot.svg", "box.svg", "dot.svg"}));
  ASSERT_EQ(device.draws.size(), 3u);
  EXPECT_FLOAT_EQ(device.draws[0].vertices[0].x, 270 - 0.5f * 96 - 48);
  EXPECT_EQ(device.draws[1].vertices[0].color, (Rgba8{255, 255, 255, 128}));
  EXPECT_FLOAT_EQ(device.draws[1].vertices[0].x, 270 + 0.1f * 96 - 96);
  EXPECT_EQ(device.draws[2].vertices[0].color, (Rgba8{255, 255, 255, 255}));

  // Hidden by its colour, and back to idle under a parent scaled to nothing.
  pooled.color.a = 0;
  device.ClearLog();
  Renderer::RenderFrame();
  EXPECT_EQ(DrawnFiles(), std::vector<std::string>{"dot.svg"});
  pooled.color.a = 1;
  GameObject& pool = world->CreateObject("pool");
  pool.transform().SetLocalScale({0, 0, 1});
  pooled.transform().SetParent(&pool.transform(), false);
  device.ClearLog();
  Renderer::RenderFrame();
  EXPECT_EQ(DrawnFiles(), std::vector<std::string>{"dot.svg"});
}

TEST_F(RendererTest, AnIdleSpriteShowsWithWhatWasChangedWhileItCoveredNothing) {
  AddSprite("art/dot.svg", {0, 0}, 1);
  SpriteRenderer& pooled = AddSprite("art/box.svg", {0.1f, 0}, 2);
  pooled.transform().SetLocalScale({0, 0, 0});
  Renderer::RenderFrame();
  EXPECT_EQ(DrawnFiles(), std::vector<std::string>{"dot.svg"});

  // Sent under the dot and recoloured while idle, then played: drawn first, in its colour.
  pooled.sortingOrder = 0;
  pooled.color = {1, 0, 0, 1};
  Renderer::RenderFrame();
  pooled.transform().SetLocalScale({1, 1, 1});
  device.ClearLog();
  Renderer::RenderFrame();
  EXPECT_EQ(DrawnFiles(), (std::vector<std::string>{"box.svg", "dot.svg"}));
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.draws[0].vertices[0].color, (Rgba8{255, 0, 0, 255}));

  // Moved to a layer the camera leaves out while idle: stays out once it plays.
  pooled.transform().SetLocalScale({0, 0, 0});
  Renderer::RenderFrame();
  pooled.gameObject().SetLayer(5);
  camera->cullingMask = ~(1 << 5);
  pooled.transform().SetLocalScale({1, 1, 1});
  device.ClearLog();
  Renderer::RenderFrame();
  EXPECT_EQ(DrawnFiles(), std::vector<std::string>{"dot.svg"});
  EXPECT_EQ(Renderer::lastFrameStats().worldGraphics, 1);
}

TEST_F(RendererTest, ASpriteWithAZeroScaleAxisShowsOnceItsOwnScaleIsWrittenAgain) {
  // Two idle effects under one moving parent, each with a zero axis of its own; a frame
  // with them idle comes first, then what happens to them, then the frame that shows.
  struct Case {
    const char* what;
    void (*change)(Transform& idle, Transform& other, Transform& parent);
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"the parent moves and grows", [](Transform&, Transform&, Transform& parent) {
         parent.SetLocalPosition({0.5f, 0, 0});
         parent.SetLocalScale({2, 2, 1});
       }, {}},
      {"played", [](Transform& idle, Transform&, Transform&) { idle.SetLocalScale({1, 1, 1}); },
       {"box.svg"}},
      {"one axis played", [](Transform& idle, Transform&, Transform&) { idle.SetLocalScaleX(1); },
       {}},
      {"played after the other one left the list",
       [](Transform& idle, Transform& other, Transform&) {
         other.gameObject().SetActive(false);
         idle.SetLocalScaleY(1);
         idle.SetLocalScaleX(1);
       },
       {"box.svg"}},
      {"played while disabled, then enabled",
       [](Transform& idle, Transform&, Transform&) {
         idle.gameObject().GetComponent<SpriteRenderer>()->SetEnabled(false);
         idle.SetLocalScale({1, 1, 1});
         idle.gameObject().GetComponent<SpriteRenderer>()->SetEnabled(true);
       },
       {"box.svg"}},
      {"whole itself under a parent scaled to nothing, then the parent grows",
       [](Transform& idle, Transform&, Transform& parent) {
         idle.SetLocalScale({1, 1, 1});
         parent.SetLocalScale({0, 0, 1});
         Renderer::RenderFrame();
         parent.SetLocalScale({1, 1, 1});
       },
       {"box.svg"}},
  };
  for (const Case& c : cases) {
    ScopedWorld other;
    AddCamera(other.world());
    Transform& parent = other->CreateObject("cell").transform();
    Transform* idle[2];
    for (Transform*& t : idle) {
      GameObject& burst = other->CreateObject("burst", &parent);
      burst.transform().SetLocalScale({0, 0, 1});
      burst.AddComponent<SpriteRenderer>().sprite = Sprite("art/box.svg");
      t = &burst.transform();
    }
    for (int frame = 0; frame < 2; ++frame) Renderer::RenderFrame();
    c.change(*idle[1], *idle[0], parent);
    device.ClearLog();
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnFiles(), c.drawn) << c.what;
  }
}

TEST_F(RendererTest, OnlyActiveAndEnabledGraphicsOfTheCurrentWorldDraw) {
  struct Case {
    const char* what;
    void (*change)(SpriteRenderer& sprite, World& world);
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"as made", [](SpriteRenderer&, World&) {}, {"dot.svg", "box.svg"}},
      {"disabled", [](SpriteRenderer& s, World&) { s.SetEnabled(false); }, {"dot.svg"}},
      {"disabled and enabled again",
       [](SpriteRenderer& s, World&) {
         s.SetEnabled(false);
         s.SetEnabled(true);
       },
       {"dot.svg", "box.svg"}},
      {"its object inactive", [](SpriteRenderer& s, World&) { s.gameObject().SetActive(false); },
       {"dot.svg"}},
      {"under an inactive parent",
       [](SpriteRenderer& s, World& w) {
         GameObject& parent = w.CreateObject("parent");
         parent.SetActive(false);
         s.transform().SetParent(&parent.transform());
       },
       {"dot.svg"}},
      {"destroyed",
       [](SpriteRenderer& s, World& w) {
         w.Destroy(s.gameObject());
         w.EndOfFrame();
       },
       {"dot.svg"}},
  };
  for (const Case& c : cases) {
    ScopedWorld other;  // each case in a world of its own, drawn while current
    AddCamera(other.world());
    GameObject& a = other->CreateObject("a");
    a.AddComponent<SpriteRenderer>().sprite = Sprite("art/dot.svg");
    GameObject& b = other->CreateObject("b");
    b.transform().SetLocalPosition({1.5f, 0, 0});
    SpriteRenderer& sprite = b.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite("art/box.svg");
    Renderer::RenderFrame();  // listed and drawn once before the change
    c.change(sprite, other.world());
    device.ClearLog();
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnFiles(), c.drawn) << c.what;
  }
  // Back in the fixture's world, which has no graphic: nothing of the others is drawn.
  device.ClearLog();
  Renderer::RenderFrame();
  EXPECT_TRUE(DrawnFiles().empty());
}

TEST_F(RendererTest, SkipsWhatTheCameraCannotSee) {
  AddSprite("art/box.svg", {0, 0});
  AddSprite("art/dot.svg", {20, 0});  // far off screen: never rasterised
  SpriteRenderer& hidden = AddSprite("art/box.svg", {0, 1});
  hidden.gameObject().SetLayer(5);
  camera->cullingMask = ~(1 << 5);
  SpriteRenderer& disabled = AddSprite("art/box.svg", {0, 2});
  disabled.SetEnabled(false);
  AddSprite("art/box.svg", {0, 3}).gameObject().SetActive(false);
  Renderer::RenderFrame();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].vertices.size(), 4u);
  for (const auto& load : device.svgLoads) EXPECT_EQ(load.path.find("dot.svg"), std::string::npos);
}

TEST_F(RendererTest, ZoomingInRasterisesTheSpriteLarger) {
  AddSprite("art/dot.svg", {0, 0});  // 100 px: one unit
  Renderer::RenderFrame();
  ASSERT_EQ(device.svgLoads.size(), 1u);
  EXPECT_EQ(device.svgLoads[0].width, 128);  // 96 px on screen
  camera->orthographicSize = 4.5f;           // 107 px: still fine
  Renderer::RenderFrame();
  EXPECT_EQ(device.svgLoads.size(), 1u);
  camera->orthographicSize = 1;  // 480 px
  Renderer::RenderFrame();
  ASSERT_EQ(device.svgLoads.size(), 2u);
  EXPECT_EQ(device.svgLoads[1].width, 512);
  EXPECT_EQ(device.textures.size(), 1u);  // the smaller texture is gone
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndTheCanvasComesLast) {
  camera->depth = 1;
  camera->clearFlags = Camera::ClearFlags::Nothing;
  GameObject& backEye = world->CreateObject("Back Camera");
  backEye.transform().SetLocalPosition({0, 0, -10});
  Camera& back = backEye.AddComponent<Camera>();
  back.depth = -1;
  back.backgroundColor = {0, 0, 1, 1};
  back.cullingMask = 1 << 3;
  camera->cullingMask = ~(1 << 3);
  AddSprite("art/box.svg", {0, 0}).gameObject().SetLayer(3);  // drawn by the back camera
  AddSprite("art/dot.svg", {0, 0});                           // drawn by the main camera

  GameObject& canvasObject = world->CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  GameObject& panel = world->CreateObject("Panel", &canvasObject.transform());
  panel.AddComponent<RectTransform>();
  panel.AddComponent<Image>();  // plain colour: no texture

  Renderer::RenderFrame();
  EXPECT_EQ(device.events, (std::vector<std::string>{"clear", "draw box.svg", "draw dot.svg",
                                                     "draw ", "present"}));
  EXPECT_EQ(device.clears, std::vector<Color>{back.backgroundColor});
}

TEST_F(RendererTest, CanvasesDrawInSortingOrderAndTheirElementsInHierarchyOrder) {
  auto makeCanvas = [&](const char* name, int order) -> Transform& {
    GameObject& object = world->CreateObject(name);
    object.AddComponent<Canvas>().sortingOrder = order;
    return object.transform();
  };
  // Overlapping plain images, one colour each.
  auto addImage = [&](const char* name, Transform& parent, Color color) -> GameObject& {
    GameObject& object = world->CreateObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {400, 400};
    object.AddComponent<Image>().color = color;
    return object;
  };
  Transform& top = makeCanvas("Top", 10);
  Transform& bottom = makeCanvas("Bottom", 0);
  GameObject& a = addImage("a", bottom, {1, 0, 0, 1});
  addImage("a/child", a.transform(), {0, 1, 0, 1});
  addImage("b", bottom, {0, 0, 1, 1});
  addImage("c", top, {1, 1, 1, 1});
  GameObject& faded = addImage("faded", top, {1, 1, 1, 1});
  faded.AddComponent<CanvasGroup>().alpha = 0.25f;
  addImage("faded/child", faded.transform(), {1, 1, 1, 0.5f});
  GameObject& off = addImage("off", top, {0, 0, 0, 1});
  off.SetActive(false);
  GameObject& invisible = addImage("invisible", top, {0, 0, 0, 1});
  invisible.AddComponent<CanvasGroup>().alpha = 0;

  Renderer::RenderFrame();
  // All untextured: one call, with the quads in drawing order.
  ASSERT_EQ(device.draws.size(), 1u);
  std::vector<Rgba8> colors;
  const auto& vertices = device.draws[0].vertices;
  for (size_t i = 0; i < vertices.size(); i += 4) colors.push_back(vertices[i].color);
  const std::vector<Rgba8> expected = {{255, 0, 0, 255},    {0, 255, 0, 255},
                                       {0, 0, 255, 255},    {255, 255, 255, 255},
                                       {255, 255, 255, 64}, {255, 255, 255, 32}};
  EXPECT_EQ(colors, expected);
  EXPECT_EQ(Renderer::lastFrameStats().uiGraphics, 6);
}

}  // namespace
}  // namespace Velmora::Platform
