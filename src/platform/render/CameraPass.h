// CameraPass: a component on a camera's object that draws over what that camera has just
// drawn, before the next camera and the canvases (a full-screen tint, a vignette).
#pragma once

#include "platform/render/Graphic.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class CameraPass : public Component {
 public:
  // `context.view` is still the camera's; the output is outputWidth × outputHeight pixels.
  virtual void AfterCamera(DrawContext& context) = 0;
};

}  // namespace Velmora::Platform
