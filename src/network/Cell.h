// A cell travelling along a connection. Cells have no per-frame hook of their own:
// the EventHandler steps every cell from one flat list, and cells are pooled.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora {

class Cell : public Platform::Component {
  VELMORA_COMPONENT(Cell)

 public:
  bool isUsed = false;
  bool isMoving = false;
  bool isScalling = false;
  bool isFadding = false;

  // One frame of travel; arrival clears isMoving and starts the confetti growth.
  virtual void MoveCells() {}
  virtual void ScaleUpConfettie() {}
  virtual void FadeUpConfettie() {}
};

}  // namespace Velmora
