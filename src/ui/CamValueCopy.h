// Keeps a second camera (the one drawing the effects layer, say) at the zoom of the main
// camera by copying its orthographic size every frame.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Camera;
}

class CamValueCopy : public Platform::Component {
  VELMORA_COMPONENT(CamValueCopy)

 public:
  Platform::ObjectRef<Platform::Camera> refCamera;
  Platform::ObjectRef<Platform::Camera> thisCamera;

  void Fields(Platform::FieldVisitor& f) override;
  // After the pan and zoom of the frame, so the copy is never a frame behind.
  void LateUpdate() override;
};

}  // namespace Velmora
