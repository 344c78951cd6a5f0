// SpriteMask: marks an area of the world with its sprite's shape. Sprite renderers whose
// maskInteraction is VisibleInsideMask show only where some mask on screen covers them,
// VisibleOutsideMask only where none does. A mask is never seen itself, and it costs nothing
// in a frame with no masked renderer on screen (MaskCompositor explains the technique).
//
// Its size is the sprite's own unless `size` gives one in world units, placed by the
// sprite's pivot at the object's transform, as for a SpriteRenderer.
#pragma once

#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class SpriteMask : public Component {
  VELMORA_COMPONENT(SpriteMask)

 public:
  Sprite sprite;
  Vec2 size;                // world units; zero on an axis takes the sprite's own size
  // Kept for scene files. The area's edge follows the sprite's alpha smoothly (coverage, so
  // edges stay anti-aliased) rather than cutting at this value.
  float alphaCutoff = 0.2f;

  void Fields(FieldVisitor& f) override;

  // The mask's rectangle in local units, placed by the sprite's pivot.
  Rect localBounds() const;
  // Adds the mask's shape to the context's list (its alpha is the coverage).
  void DrawShape(DrawContext& context) const;
};

}  // namespace Velmora::Platform
