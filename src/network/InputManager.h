// Turns the frame's touches into taps, line drags, in-world button presses, pans and
// pinches: one finger goes to the node handler by its phase, then the camera takes its
// turn. Nothing happens while the game is not being played.
#pragma once

#include "network/TuchInputMode.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class PanZoom;

class InputManager : public Platform::Component {
  VELMORA_COMPONENT(InputManager)

 public:
  static InputManager* Instance;

  TuchInputMode tuchInputMode = TuchInputMode::PanMode;
  Platform::ObjectRef<PanZoom> panZoom;
  Platform::Vec3 startTouchPos;    // world point of the finger when it went down
  Platform::Vec3 currentTouchPos;  // world point of the finger at its last move

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Where the pointer is on the screen: the first finger, or the mouse.
  static Platform::Vec2 PointerScreenPosition();

 private:
};

}  // namespace Velmora
