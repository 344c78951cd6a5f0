// Clipped and masked interface drawing on a recording device: what a RectMask keeps and
// clips, and how a Mask's inside and outside graphics reach the compositor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {
namespace {

using Testing::RecordingDevice;

class UiDrawTest : public ::testing::Test {
 protected:
  UiDrawTest() {
    Renderer::SetDevice(&device);  // 540 × 960: half a canvas unit a pixel
    canvas = &world->CreateObject("Canvas").transform();
    canvas->gameObject().AddComponent<Canvas>();
  }
  ~UiDrawTest() override {
    Renderer::SetDevice(nullptr);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  Image& Add(const char* name, Transform* parent, Vec2 position, Vec2 size, Color color) {
    GameObject& object = world->CreateObject(name, parent ? parent : canvas);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    Image& image = object.AddComponent<Image>();
    image.color = color;
    return image;
  }

  // The colours of the quads drawn to the output, with whether each was clipped.
  std::vector<std::pair<Rgba8, bool>> OutputQuads() const {
    std::vector<std::pair<Rgba8, bool>> quads;
    for (const auto& d : device.draws) {
      if (d.target != 0) continue;
      for (size_t i = 0; i < d.vertices.size(); i += 4)
        quads.push_back({d.vertices[i].color, d.clipped});
    }
    return quads;
  }

  ScopedWorld world;
  RecordingDevice device;
  Transform* canvas = nullptr;
};

TEST_F(UiDrawTest, ARectMaskClipsWhatIsBelowItAndDropsWhatLiesOutside) {
  Image& view = Add("viewport", nullptr, {0, 0}, {400, 400}, {1, 0, 0, 1});
  view.gameObject().AddComponent<RectMask>();
  Add("inside", &view.transform(), {0, 150}, {300, 300}, {0, 1, 0, 1});  // half out at the top
  Add("outside", &view.transform(), {0, -600}, {100, 100}, {0, 0, 1, 1});
  Add("after", nullptr, {0, 0}, {50, 50}, {1, 1, 1, 1});
  Renderer::RenderFrame();
  using Q = std::pair<Rgba8, bool>;
  EXPECT_EQ(OutputQuads(), (std::vector<Q>{{{255, 0, 0, 255}, false},
                                           {{0, 255, 0, 255}, true},
                                           {{255, 255, 255, 255}, false}}));

  // Nested: the inner clip is where both overlap; a clip of nothing hides all below it.
  device.ClearLog();
  view.gameObject().GetComponent<RectTransform>()->sizeDelta = {0, 400};
  Renderer::RenderFrame();
  EXPECT_EQ(OutputQuads(), (std::vector<Q>{{{255, 255, 255, 255}, false}}));
}

TEST_F(UiDrawTest, AMaskComposesItsInsideAndOutsideGraphicsInRunsThroughItsArea) {
  Image& hole = Add("hole", nullptr, {0, 0}, {200, 200}, {1, 1, 1, 1});
  Mask& mask = hole.gameObject().AddComponent<Mask>();
  mask.showMaskGraphic = false;
  Image& overlay = Add("overlay", &hole.transform(), {0, 0}, {1080, 1920}, {0, 0, 0, 0.7f});
  overlay.drawOutsideMask = true;
  Renderer::RenderFrame();
  EXPECT_EQ(Renderer::lastFrameStats().maskedRuns, 1);
  // The hole is marked white in the inside target and black in the outside one; the overlay
  // is kept by the outside target.
  ASSERT_FALSE(device.compositions.empty());
  const TextureId outsideTarget = device.compositions.front().source;
  EXPECT_EQ(device.FileOf(outsideTarget), "target2");
  EXPECT_TRUE(OutputQuads().empty());  // the hole's own image is not seen

  // Inside and outside graphics below one mask: a run for each change of side.
  device.ClearLog();
  mask.showMaskGraphic = true;
  Add("inside", &hole.transform(), {0, 0}, {100, 100}, {0, 1, 0, 1});
  Add("outside again", &hole.transform(), {0, 0}, {100, 100}, {0, 0, 1, 1}).drawOutsideMask = true;
  Renderer::RenderFrame();
  EXPECT_EQ(Renderer::lastFrameStats().maskedRuns, 3);
  std::vector<std::string> keeps;
  for (size_t i = 0; i < device.compositions.size(); i += 5) {
    keeps.push_back(device.FileOf(device.compositions[i].source));
  }
  EXPECT_EQ(keeps, (std::vector<std::string>{"target2", "target1", "target2"}));
  using Q = std::pair<Rgba8, bool>;
  EXPECT_EQ(OutputQuads(), (std::vector<Q>{{{255, 255, 255, 255}, false}}));  // shown this time
}

}  // namespace
}  // namespace Velmora::Platform
