// The bursts of one cell pool, drawn as one graphic from the dispatcher's records
// (network/CellSteps.h) at the bursts' own sorting order, picture, size and colour. It
// lives on the pool object beside CellDots and is added by the first launch from that
// pool; from then on the bursts' own renderers stay disabled, so a frame's drawing walks
// neither the thousands of idle bursts nor the transforms of the growing ones.
#pragma once

#include "platform/render/Graphic.h"

namespace Velmora {

namespace Platform {
class SpriteRenderer;
}
struct CellBurst;
struct CellStep;

class CellBursts : public Platform::Graphic {
  VELMORA_COMPONENT(CellBursts)

 public:
  // Hands the burst of a launched cell (its records `step` and `entry`) to its pool's
  // batch: called by the launch after the burst is placed at the trip's end. False (the
  // burst draws itself) when the cell has no pool or the burst shows nothing there.
  static bool Launch(CellStep& step, CellBurst& entry, Platform::SpriteRenderer& burst);

  bool DrawsInWorld() const override { return true; }
  void Draw(Platform::DrawContext& context) override;
  void OnDestroy() override;
};

}  // namespace Velmora
