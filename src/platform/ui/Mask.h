// Mask: the graphic on its object marks an area (its shape, with its alpha as coverage), and
// the graphics below it show only inside that area; those that ask to draw outside it (an
// Image with drawOutsideMask) show only where it is not: a dark overlay with a hole for a
// spotlight. With showMaskGraphic off the marking graphic itself is not seen.
//
// Drawn by the renderer's mask compositor (render/MaskCompositor.h), so it works on devices
// without a stencil. A Mask below another Mask uses its own area alone. The UI ray cast
// treats the area as the Mask's rectangle: inside graphics are hit only inside it, outside
// graphics only outside it, so taps pass through the hole.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora::Platform {

class Mask : public Component {
  VELMORA_COMPONENT(Mask)

 public:
  bool showMaskGraphic = true;

  void Fields(FieldVisitor& f) override;
};

}  // namespace Velmora::Platform
