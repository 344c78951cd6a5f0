/*
 * Moves and zooms the orthographic camera from touch and mouse input, and converts screen points
 * to world points for itself and NodeHandller. CamPanAndZoomInputs picks pinch or pan from the
 * touch count and the shared tuchInputMode, and both pinch and wheel end in Zoom, which applies
 * the limits. A running tutorial can lock panning and zooming, but not the conversion.
 */
#include "network/PanZoom.h"

#include "network/InputManager.h"
#include "network/LineManager.h"
#include "network/NodeHandller.h"
#include "platform/input/Input.h"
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
  // With the part unlock tutorial done, a missing TutorialPrefs instance means unlocked.
  return TutorialPrefs::Instance && TutorialPrefs::Instance->isRunningGrowthClaimButtonTuto;
}

void PanZoom::CamPanAndZoomInputs(Platform::Vec3 startTouchPos) {
  InputManager* input = InputManager::Instance;
  if (!input) return;
  if (Platform::Input::touchCount() == 2) {
    // A second finger ends a line drag: the line is destroyed, and NodeHandller ignores the
    // release in this mode.
    input->tuchInputMode = TuchInputMode::ZoomInZoomOutMode;
    if (LineManager* lines = LineManager::Instance; lines && lines->currentLineController) {
      lines->DestroyCurrentLine();
    }
    const Platform::Touch t0 = Platform::Input::GetTouch(0);
    const Platform::Touch t1 = Platform::Input::GetTouch(1);
    // Position minus delta is where the finger was before its last move. Fingers 200 apart then
    // and 250 now give 50 * 0.01, so the size shrinks by 0.5.
    const Platform::Vec2 before0 = t0.position - t0.deltaPosition;
    const Platform::Vec2 before1 = t1.position - t1.deltaPosition;
    const float now = Platform::Vec2::Distance(t0.position, t1.position);
    const float before = Platform::Vec2::Distance(before0, before1);
    Zoom((now - before) * 0.01f);
  } else if (Platform::Input::GetMouseButton(0) && input->tuchInputMode == TuchInputMode::PanMode) {
    const bool overUi = NodeHandller::Instance && NodeHandller::Instance->isOverUIObject;
    if (overUi || CameraLockedByTutorial()) return;
    Platform::Camera* cam = camera();
    if (cam) {
      Platform::Transform& t = cam->transform();
      const Platform::Vec3 finger = ScreenToWorld(InputManager::PointerScreenPosition());
      // Shifts the camera so the world point grabbed at the start comes back under the finger:
      // grabbed at x = 2 with the finger now over x = 3, the camera moves by -1.
      Platform::Vec3 p = t.position() + (startTouchPos - finger);
      // Pan is flat; the camera keeps its own depth.
      p.z = t.position().z;
      if (p.x > minMaxXValue.x) {
        p.x = minMaxXValue.x;
      } else if (p.x < minMaxXValue.y) {
        p.x = minMaxXValue.y;
      }
      if (p.y > minMaxYValue.x) {
        p.y = minMaxYValue.x;
      } else if (p.y < minMaxYValue.y) {
        p.y = minMaxYValue.y;
      }
      t.SetPosition(p);
    }
  }
  // Waits for both fingers to lift, so the one left after a pinch does not start a pan from an old
  // start point.
  if (input->tuchInputMode == TuchInputMode::ZoomInZoomOutMode &&
      Platform::Input::touchCount() == 0) {
    input->tuchInputMode = TuchInputMode::PanMode;
  }
  Zoom(Platform::Input::GetAxis("Mouse ScrollWheel"));
}

void PanZoom::Zoom(float increment) {
  // Checked here as well because pinch and wheel reach this without passing the pan's lock test.
  if (CameraLockedByTutorial()) return;
  Platform::Camera* cam = camera();
  if (!cam) return;
  float size = cam->orthographicSize - increment;
  // With the default limits, size 1.2 and increment 0.5 give 0.7, which is raised to 1.
  if (size < zoomOutMin) {
    size = zoomOutMin;
  } else if (size > zoomOutMax) {
    size = zoomOutMax;
  }
  cam->orthographicSize = size;
}

}  // namespace Velmora
