// The base of the fixtures that draw a world of their own to a recording device: the
// render fixtures (fixtures/render) as the asset root, and a main camera at z = -10 of
// size 5, which on the device's 540 × 960 output makes 96 pixels a unit with world (0, 0)
// at (270, 480). Device, asset root and screen size are put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/ScopedAssetsRoot.h"

namespace Velmora::Platform::Testing {

class RecordingScene : public ::testing::Test {
 protected:
  RecordingScene() {
    Renderer::SetDevice(&device);
    camera = &AddCamera(world.world());
  }
  ~RecordingScene() override {
    Renderer::SetDevice(nullptr);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  // The fixture's main camera, made in `scene`: for a case drawn in a world of its own.
  static Camera& AddCamera(World& scene) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetLocalPosition({0, 0, -10});
    return eye.AddComponent<Camera>();
  }

  Velmora::Testing::ScopedAssetsRoot assets{std::filesystem::path(__FILE__).parent_path() /
                                             "fixtures" / "render"};
  ScopedWorld world;
  RecordingDevice device;
  Camera* camera = nullptr;
};

}  // namespace Velmora::Platform::Testing
