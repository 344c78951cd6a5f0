// Which of the four line materials the dragged line shows. The numbers are design data.
#pragma once

namespace Velmora {

enum class LineMatType : int {
  WhiteDotted = 0,  // a valid drag
  RedDotted = 1,    // an invalid drag: forbidden ground, or a price the player cannot pay
  Red = 2,
  Blue = 3,
};

}  // namespace Velmora
