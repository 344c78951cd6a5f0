// Sprite masks on a recording device: which targets are drawn and composed, in which order,
// over which pixels. The pixels themselves are checked on real renderers in tests/window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordingScene.h"
#include "platform/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {
namespace {

using Testing::RecordingDevice;
using Events = std::vector<std::string>;

class SpriteMaskTest : public Testing::RecordingScene {
 protected:
  // box.svg is 2 × 1 units, dot.svg 1 × 1. Both add to the current world, so a case may
  // run in a world of its own.
  SpriteRenderer& AddSprite(const char* path, Vec2 at, int order,
                            SpriteMaskInteraction interaction) {
    GameObject& object = World::Current().CreateObject(path);
    object.transform().SetLocalPosition({at.x, at.y, 0});
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite(path);
    sprite.sortingOrder = order;
    sprite.maskInteraction = interaction;
    return sprite;
  }
  SpriteMask& AddMask(Vec2 at) {
    GameObject& object = World::Current().CreateObject("mask");
    object.transform().SetLocalPosition({at.x, at.y, 0});
    SpriteMask& mask = object.AddComponent<SpriteMask>();
    mask.sprite = Sprite("art/dot.svg");
    return mask;
  }
  void Render() {
    device.ClearLog();
    Renderer::RenderFrame();
  }
  long CountEvents(const std::string& event) const {
    return std::count(device.events.begin(), device.events.end(), event);
  }

  static constexpr auto kNone = SpriteMaskInteraction::None;
  static constexpr auto kInside = SpriteMaskInteraction::VisibleInsideMask;
  static constexpr auto kOutside = SpriteMaskInteraction::VisibleOutsideMask;
};

TEST_F(SpriteMaskTest, MasksCostNothingWithoutAMaskedSpriteOnScreen) {
  AddMask({0, 0});
  AddSprite("art/box.svg", {0, 0}, 0, kNone);
  AddSprite("art/box.svg", {30, 0}, 1, kInside);  // masked, but off screen
  Render();
  EXPECT_EQ(device.events, (Events{"clear", "draw box.svg", "present"}));
  EXPECT_EQ(device.targetsMade, 0);
  for (const auto& load : device.svgLoads) EXPECT_EQ(load.path.find("dot.svg"), std::string::npos);
}

TEST_F(SpriteMaskTest, ARunIsComposedThroughTheMasksAtItsPlaceInTheOrder) {
  struct Case {
    SpriteMaskInteraction interaction;
    const char* keep;  // the target holding the coverage to keep
    const char* drop;
  };
  for (const Case& c : {Case{kInside, "target1", "target2"}, Case{kOutside, "target2", "target1"}}) {
    SCOPED_TRACE(c.keep);
    ScopedWorld scene;
    AddCamera(scene.world());
    AddMask({0.5f, 0});
    AddSprite("art/box.svg", {0, 0}, 0, kNone);           // under
    AddSprite("art/box.svg", {0, 0}, 1, c.interaction);  // masked
    AddSprite("art/dot.svg", {0, 0}, 2, kNone);           // over
    Render();
    const std::string keep = c.keep, drop = c.drop;
    EXPECT_EQ(device.events,
              (Events{"clear", "draw box.svg",
                      // The masks' area and its complement, drawn once.
                      "target target1", "clear", "draw dot.svg", "target target2", "clear",
                      "draw dot.svg", "target ",
                      // The run's colour, kept where the mask says.
                      "target target3", "fill", "draw box.svg", "modulate " + keep,
                      // The hole it makes in what lies below.
                      "target target4", "fill", "draw box.svg", "modulate " + keep,
                      "add " + drop,
                      // Both onto the output, before what is drawn over the run.
                      "target ", "modulate target4", "add target3", "draw dot.svg", "present"}));
    // Masks draw as white on black and black on white; the hole pass paints the run black.
    ASSERT_EQ(device.draws.size(), 6u);
    EXPECT_EQ(device.draws[1].vertices[0].color, (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(device.draws[2].vertices[0].color, (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(device.draws[3].vertices[0].color, (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(device.draws[4].vertices[0].color, (Rgba8{0, 0, 0, 255}));
    // Only the run's pixels are touched: the box spans 192 × 96 pixels around (270, 480).
    const PixelRect run{174, 432, 192, 96};
    EXPECT_EQ(device.fills, (std::vector<PixelRect>{run, run}));
    ASSERT_EQ(device.compositions.size(), 5u);
    for (const auto& composition : device.compositions) EXPECT_EQ(composition.region, run);
    EXPECT_EQ(Renderer::lastFrameStats().maskedRuns, 1);
    EXPECT_EQ(device.targetsMade, 4);  // made once, kept for the next frames
    Render();
    EXPECT_EQ(device.targetsMade, 4);
  }
}

TEST_F(SpriteMaskTest, WithoutAMaskInViewNothingIsInsideAndEverythingOutside) {
  struct Case {
    const char* what;
    Vec2 maskAt;
    bool maskOnHiddenLayer;
  };
  for (const Case& c : {Case{"mask off screen", {40, 0}, false},
                        Case{"mask on a layer the camera skips", {0, 0}, true}}) {
    SCOPED_TRACE(c.what);
    ScopedWorld scene;
    AddCamera(scene.world()).cullingMask = ~(1 << 4);
    SpriteMask& mask = AddMask(c.maskAt);
    if (c.maskOnHiddenLayer) mask.gameObject().SetLayer(4);
    AddSprite("art/box.svg", {0, 0}, 0, kInside);
    AddSprite("art/dot.svg", {0, 0}, 1, kOutside);
    Render();
    EXPECT_EQ(device.events, (Events{"clear", "draw dot.svg", "present"}));
    EXPECT_TRUE(device.compositions.empty());
  }
}

TEST_F(SpriteMaskTest, AnUnmaskedSpriteOrAnotherInteractionEndsARunAndTheMasksAreDrawnOnce) {
  AddMask({0, 0});
  AddSprite("art/box.svg", {0, 0}, 1, kInside);
  AddSprite("art/box.svg", {0, 1}, 2, kInside);  // same run
  AddSprite("art/dot.svg", {0, 0}, 3, kNone);
  AddSprite("art/box.svg", {0, 0}, 4, kInside);
  AddSprite("art/box.svg", {0, 0}, 5, kOutside);
  Render();
  EXPECT_EQ(Renderer::lastFrameStats().maskedRuns, 3);
  EXPECT_EQ(CountEvents("target target1"), 1);
  EXPECT_EQ(CountEvents("target target2"), 1);
  EXPECT_EQ(CountEvents("add target3"), 3);
  // The first run holds both boxes: its region spans them.
  ASSERT_FALSE(device.fills.empty());
  EXPECT_EQ(device.fills[0].y, 432 - 96);
  EXPECT_EQ(device.fills[0].h, 96 * 2);
}

}  // namespace
}  // namespace Velmora::Platform
