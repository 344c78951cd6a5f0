// The base of the scenario fixtures that play the real game scene with a finger: a session
// saving into its own scratch folder, touches queued by the test and handed to the next
// frame through the window's path into the game, and the camera on the head's top so that
// its nodes are large enough to hit.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameScene.h"
#include "Process.h"
#include "app/GameSession.h"
#include "body/BaseController.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "network/PanZoom.h"
#include "platform/render/Window.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace Velmora::Testing {

class FingerOnHeadTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;

  // Two frames set the scene up; then the view is the head's top, `orthographicSize` high.
  void StartOnHead(float orthographicSize) {
    std::string error;
    game_ = StartGameScene(scratch_.path() / "D", error);
    ASSERT_TRUE(game_) << error;
    game_->SetEventSource([this](Platform::FrameEvents& events, float) {
      events.pointers.insert(events.pointers.end(), pending_.begin(), pending_.end());
      pending_.clear();
    });
    game_->RunFrames(2, kDt);
    Platform::Camera& camera = *PanZoom::Instance->mainCamera;
    camera.transform().SetPosition(Platform::Vec3(0, 6.5f, -10));
    camera.orthographicSize = orthographicSize;
  }

  // One touch event of finger 1, then one frame.
  void Finger(Platform::PointerAction action, Platform::Vec2 at) {
    pending_.push_back({Platform::PointerSource::Touch, action, 1, 0, at});
    game_->Frame(kDt);
  }

  static Platform::Vec2 Screen(Platform::Vec3 world) {
    const Platform::Vec3 p = PanZoom::Instance->mainCamera->WorldToScreenPoint(world);
    return Platform::Vec2(p.x, p.y);
  }
  static Platform::Vec2 At(Node& node) { return Screen(node.transform().position()); }
  static BaseController& Head() {
    return *GameManager::Instance->GetController(OrganOfBody::Head);
  }
  static Node& HeadNode(int id) { return *Head().GetNode(id); }

  ScratchDir scratch_;
  std::unique_ptr<App::GameSession> game_;
  std::vector<Platform::PointerEvent> pending_;
};

}  // namespace Velmora::Testing
