// The main game camera: one-finger pan within fixed bounds, pinch and mouse-wheel zoom
// within limits of the orthographic size. The input manager drives it every frame.
//
// The camera's spots and limits are framed for a portrait phone, on which the world shows
// between the top bar's lower edge and the fact line's upper edge; `designViewBand` is
// where those edges lie there, as fractions of the screen's height from the bottom
// (lower, upper). On a screen with less of its height free (a low, wide window) the camera
// backs off until the same stretch of the world fits between the two edges, and may zoom
// out that much farther.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Camera;
class RectTransform;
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
  Platform::ObjectRef<Platform::RectTransform> viewTop;
  Platform::ObjectRef<Platform::RectTransform> viewBottom;
  Platform::Vec2 designViewBand{0, 1};

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // Pinch with two fingers, else pan with one on free ground; then the wheel.
  void CamPanAndZoomInputs(Platform::Vec3 startTouchPos);
  // A positive increment zooms in (a smaller orthographic size).
  void Zoom(float increment);

  struct CameraShot {
    Platform::Vec3 position;
    float orthographicSize;
  };
  // Where the camera goes, and how far it sees, to show what `position` and `size` show
  // on the portrait phone the scene is framed for.
  CameraShot FitToFreeBand(Platform::Vec3 position, float size) const;

  // The camera's world point under a screen point (the camera of the scene when
  // mainCamera is not set).
  Platform::Vec3 ScreenToWorld(Platform::Vec2 screenPoint) const;
  Platform::Camera* camera() const;

 private:
  static bool CameraLockedByTutorial();
};

}  // namespace Velmora
