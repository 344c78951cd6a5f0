// The travelling dots of one cell pool, drawn as one graphic from the dispatcher's records
// (network/CellSteps.h) at the dots' own sorting order, picture, size and colour. It lives
// on the pool object and is added by the first launch from that pool; from then on the
// dots' own renderers stay disabled, so a frame moves no dot transform.
#pragma once

#include "platform/render/Graphic.h"

namespace Velmora {

namespace Platform {
class SpriteRenderer;
}
struct CellDot;
struct CellStep;

class CellDots : public Platform::Graphic {
  VELMORA_COMPONENT(CellDots)

 public:
  // Hands the dot of a launched cell (its records `step` and `entry`) to its pool's batch:
  // called by the launch after the dot is placed at the start. False (the dot draws
  // itself) when the cell has no pool or the dot shows nothing there.
  static bool Launch(CellStep& step, CellDot& entry, Platform::SpriteRenderer& dot,
                     Platform::Vec3 localDelta);

  bool DrawsInWorld() const override { return true; }
  void Draw(Platform::DrawContext& context) override;
  void OnDestroy() override;
};

}  // namespace Velmora
