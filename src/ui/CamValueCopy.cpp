/*
 * Copies one camera's orthographic size to another in the late update, and does nothing while
 * either reference is empty.
 */
#include "ui/CamValueCopy.h"

#include "platform/render/Camera.h"

namespace Velmora {

void CamValueCopy::Fields(Platform::FieldVisitor& f) {
  f("refCamera", refCamera);
  f("thisCamera", thisCamera);
}

void CamValueCopy::LateUpdate() {
  const Platform::Camera* from = refCamera.Get();
  Platform::Camera* to = thisCamera.Get();
  if (from && to) to->orthographicSize = from->orthographicSize;
}

}  // namespace Velmora
