// A camera pass draws over its own camera's picture, before later cameras and the canvases.
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingDevice.h"
#include "platform/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPass.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/ScopedAssetsRoot.h"

namespace Velmora::Platform {
namespace {

// Draws a half-transparent red rectangle with a null sprite. Having no picture file sets this draw
// apart from box.svg and dot.svg in the recorded list.
class Tint : public CameraPass {
 public:
  void AfterCamera(DrawContext& context) override {
    context.DrawSpriteRect(Affine2{}, Rect{0, 0, 540, 960}, static_cast<const Sprite*>(nullptr),
                           Color{1, 0, 0, 0.5f});
  }
};

TEST(CameraPass, DrawsAfterItsCameraAndBeforeTheCanvasesOnlyWhileEnabled) {
  const Velmora::Testing::ScopedAssetsRoot assets(std::filesystem::path(__FILE__).parent_path() /
                                                   "fixtures" / "render");
  Testing::RecordingDevice device;
  // The renderer now points at a local object, so the pointer has to be cleared before this
  // function returns. The world sits in an inner block and is gone by then.
  Renderer::SetDevice(&device);
  {
    ScopedWorld world;
    GameObject& eye = world->CreateObject("Main Camera");
    eye.transform().SetLocalPosition({0, 0, -10});
    eye.AddComponent<Camera>();
    Tint& tint = eye.AddComponent<Tint>();
    world->CreateObject("Box").AddComponent<SpriteRenderer>().sprite = Sprite("art/box.svg");
    GameObject& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = world->CreateObject("Panel", &canvas.transform());
    panel.AddComponent<RectTransform>().sizeDelta = {100, 100};
    panel.AddComponent<Image>().sprite = Sprite("art/dot.svg");

    // The same scene is drawn twice: with the pass on it gives three draws (box, tint, dot), with
    // it off two (box, dot). Comparing whole lists checks the order and also that nothing extra is
    // drawn.
    for (bool enabled : {true, false}) {
      tint.SetEnabled(enabled);
      // Drops the draws of the previous round, so the list holds this frame alone.
      device.draws.clear();
      Renderer::RenderFrame();
      std::vector<std::string> files;
      for (const auto& d : device.draws) files.push_back(device.FileOf(d.texture));
      const std::vector<std::string> expected =
          enabled ? std::vector<std::string>{"box.svg", "", "dot.svg"}
                  : std::vector<std::string>{"box.svg", "dot.svg"};
      EXPECT_EQ(files, expected) << enabled;
    }
  }
  Renderer::SetDevice(nullptr);
  // The screen size is static and outlives the test, so the defaults are put back for tests that
  // run later in the same process.
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace Velmora::Platform
