#include "network/PanZoom.h"

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora {

PanZoom* PanZoom::Instance = nullptr;

void PanZoom::Fields(Platform::FieldVisitor& f) {
  f("mainCamera", mainCamera);
  f("zoomOutMin", zoomOutMin);
  f("zoomOutMax", zoomOutMax);
  f("minMaxXValue", minMaxXValue);
  f("minMaxYValue", minMaxYValue);
}

void PanZoom::Awake() {
  if (!Instance) Instance = this;
}

void PanZoom::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

Platform::Camera* PanZoom::camera() const {
  if (Platform::Camera* own = mainCamera.Get()) return own;
  return Platform::Camera::Main();
}

Platform::Vec3 PanZoom::ScreenToWorld(Platform::Vec2 screenPoint) const {
  Platform::Camera* cam = camera();
  if (!cam) return Platform::Vec3(screenPoint.x, screenPoint.y, 0);
  return cam->ScreenToWorldPoint(Platform::Vec3(screenPoint.x, screenPoint.y, 0));
}

bool PanZoom::CameraLockedByTutorial() {
  if (!TutorialPrefs::IsPartUnlockTutorialDone()) return true;
  return TutorialPrefs::Instance && TutorialPrefs::Instance->isRunningGrowthClaimButtonTuto;
}

void PanZoom::CamPanAndZoomInputs(Platform::Vec3 startTouchPos) {
  (void)startTouchPos;  // WAIT-INPUT
}

void PanZoom::Zoom(float increment) {
  if (CameraLockedByTutorial()) return;
  Platform::Camera* cam = camera();
  if (!cam) return;
  float size = cam->orthographicSize - increment;
  if (size < zoomOutMin) {
    size = zoomOutMin;
  } else if (size > zoomOutMax) {
    size = zoomOutMax;
  }
  cam->orthographicSize = size;
}

}  // namespace Velmora
