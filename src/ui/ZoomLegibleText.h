// Shows a world-space text only while the main camera draws it tall enough to read: the
// body's small parts carry labels that are legible only once the player zooms in, and a
// label too small to read is clutter over its neighbours.
#pragma once

#include "platform/scene/Component.h"

namespace Velmora {

namespace Platform {
class Text;
}

class ZoomLegibleText : public Platform::Component {
  VELMORA_COMPONENT(ZoomLegibleText)

 public:
  float minPixelHeight = 15;  // screen pixels of one line of the text

  void Fields(Platform::FieldVisitor& f) override;
  void LateUpdate() override;

  // The height one line of `text` has on the screen through the main camera.
  static float PixelHeight(const Platform::Text& text);
};

}  // namespace Velmora
