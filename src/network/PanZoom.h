// The main game camera: one-finger pan within fixed bounds, pinch and mouse-wheel zoom
// within fixed limits of the orthographic size. The input manager drives it every frame.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Camera;
}

class PanZoom : public Platform::Component {
  VELMORA_COMPONENT(PanZoom)

 public:
  // The first PanZoom set up keeps it.
  static PanZoom* Instance;

  Platform::ObjectRef<Platform::Camera> mainCamera;
  float zoomOutMin = 1;
  float zoomOutMax = 8;
  // First component: the largest camera x allowed; second: the smallest. Likewise for y.
  Platform::Vec2 minMaxXValue;
  Platform::Vec2 minMaxYValue;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // Pinch with two fingers, else pan with one on free ground; then the wheel.
  void CamPanAndZoomInputs(Platform::Vec3 startTouchPos);
  // A positive increment zooms in (a smaller orthographic size).
  void Zoom(float increment);

  // The camera's world point under a screen point (the camera of the scene when
  // mainCamera is not set).
  Platform::Vec3 ScreenToWorld(Platform::Vec2 screenPoint) const;
  Platform::Camera* camera() const;

 private:
  static bool CameraLockedByTutorial();
};

}  // namespace Velmora
