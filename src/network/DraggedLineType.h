// Why the dragged line has its colour. The numbers are design data.
#pragma once

namespace Velmora {

enum class DraggedLineType : int {
  None = 0,
  NoNeedToCheckNuron = 1,                 // over plain ground, no price shown
  DraggedLine_EnoughNuron = 2,            // on a node, and the player can pay
  DraggedLine_NotEnoughNuron = 3,         // on a node, and the player cannot pay
  DraggedLine_Collided_InValid_Area = 4,  // touching ground where lines may not go
};

}  // namespace Velmora
