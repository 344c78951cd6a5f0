// What the finger on the play field is doing. The numbers are design data.
#pragma once

namespace Velmora {

enum class TuchInputMode : int {
  PanMode = 0,            // idle, or a finger on free ground moving the camera
  ZoomInZoomOutMode = 1,  // two fingers were down; one-finger gestures wait for all to lift
  UnitMode = 2,           // pressed on a node and has not left the nodes yet
  LineDragMode = 3,       // dragging a line out of a node
  InGameUI = 4,           // pressed on a button placed in the world
};

}  // namespace Velmora
