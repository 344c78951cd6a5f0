/*
 * Tints a camera's finished picture by drawing one spriteless rectangle over the whole output; an
 * alpha of zero or less skips the draw.
 */
#include "ui/CamEffect.h"

namespace Velmora {

void CamEffect::Fields(Platform::FieldVisitor& f) { f("mat", mat); }

void CamEffect::AfterCamera(Platform::DrawContext& context) {
  if (mat.a <= 0) return;
  const Platform::Rect screen{0, 0, static_cast<float>(context.outputWidth),
                              static_cast<float>(context.outputHeight)};
  context.DrawSpriteRect(Platform::Affine2{}, screen, static_cast<const Platform::Sprite*>(nullptr),
                         mat);
}

}  // namespace Velmora
