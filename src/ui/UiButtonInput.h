// Presses interface buttons from the one-finger input: the button under the finger when
// it goes down is pressed when the finger lifts over the same button, so a drag that
// leaves the button presses nothing.
#pragma once

#include "platform/Math.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Button;
}

class UiButtonInput {
 public:
  // The topmost ray-cast target's button, its own or its nearest ancestor's; none when
  // the topmost target belongs to no button.
  static Platform::Button* ButtonAt(Platform::Vec2 screenPoint);

  void OnDown(Platform::Vec2 screenPoint);
  // Returns whether a button was pressed.
  bool OnUp(Platform::Vec2 screenPoint);

 private:
  Platform::ObjectRef<Platform::Button> pressed_;
};

}  // namespace Velmora
