/*
 * Passes a single finger to the node handler by its touch phase and then gives the camera its
 * turn, each frame while the game state is InGame. The finger's world point is stored before the
 * node handler is called, so the handler can read the current one.
 */
#include "network/InputManager.h"

#include "core/GameManager.h"
#include "network/NodeHandller.h"
#include "network/PanZoom.h"
#include "platform/input/Input.h"

namespace Velmora {

InputManager* InputManager::Instance = nullptr;

void InputManager::Fields(Platform::FieldVisitor& f) { f("panZoom", panZoom); }

void InputManager::Awake() { Instance = this; }

void InputManager::Start() { tuchInputMode = TuchInputMode::PanMode; }

void InputManager::OnDestroy() {
  // An older instance destroyed late must not clear the pointer of a newer one.
  if (Instance == this) Instance = nullptr;
}

void InputManager::Update() {
  if (!GameManager::Instance || GameManager::Instance->gameState != GameState::InGame) return;
  // The linked camera wins over the shared one; with neither, screen coordinates stand in for the
  // world point.
  PanZoom* camera = panZoom.Get() ? panZoom.Get() : PanZoom::Instance;
  NodeHandller* nodes = NodeHandller::Instance;

  if (Platform::Input::touchCount() == 1) {
    const Platform::Touch& touch = Platform::Input::GetTouch(0);
    const Platform::Vec3 world = camera ? camera->ScreenToWorld(touch.position)
                                        : Platform::Vec3(touch.position.x, touch.position.y, 0);
    // A finger that holds still calls nothing, so hold timers advance only while it moves.
    switch (touch.phase) {
      case Platform::TouchPhase::Began:
        startTouchPos = world;
        if (nodes) nodes->OnUnitClickDown();
        break;
      case Platform::TouchPhase::Moved:
        currentTouchPos = world;
        if (nodes) nodes->OnHoldUnit();
        break;
      case Platform::TouchPhase::Ended:
        if (nodes) nodes->OnUnitClickUp();
        break;
      case Platform::TouchPhase::Stationary:
      case Platform::TouchPhase::Canceled:
        break;
    }
  }
  // Outside the one-finger test, so frames with no finger or with several reach the camera too.
  if (camera) camera->CamPanAndZoomInputs(startTouchPos);
}

Platform::Vec2 InputManager::PointerScreenPosition() {
  if (Platform::Input::touchCount() > 0) return Platform::Input::GetTouch(0).position;
  return Platform::Input::mousePosition();
}

}  // namespace Velmora
