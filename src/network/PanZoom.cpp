/*
 * Turns touches, mouse drags and the wheel into camera movement. The per-frame entry point handles
 * either a pinch or a pan, then passes the wheel to the same zoom step the pinch uses. That step
 * takes its outer limit from the band-fitting calculation, so the limit follows the current screen
 * layout. The gesture mode lives in the input manager and is shared with the other touch code, so
 * a change made here also affects what they see.
 */
#include "network/PanZoom.h"

#include <algorithm>
#include <cmath>

#include "network/InputManager.h"
#include "network/LineManager.h"
#include "network/NodeHandller.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora {

PanZoom* PanZoom::Instance = nullptr;

void PanZoom::Fields(Platform::FieldVisitor& f) {
  f("mainCamera", mainCamera);
  f("zoomOutMin", zoomOutMin);
  f("zoomOutMax", zoomOutMax);
  f("minMaxXValue", minMaxXValue);
  f("minMaxYValue", minMaxYValue);
  f("viewTop", viewTop);
  f("viewBottom", viewBottom);
  f("designViewBand", designViewBand);
}

void PanZoom::Awake() {
  if (!Instance) Instance = this;
}

void PanZoom::OnDestroy() {
  // A second PanZoom going away must not clear the pointer to the first.
  if (Instance == this) Instance = nullptr;
}

Platform::Camera* PanZoom::camera() const {
  // May still be null when the scene has no main camera, so callers check the result.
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
  InputManager* input = InputManager::Instance;
  if (!input) return;
  if (Platform::Input::touchCount() == 2) {
    // The mode stays set when one finger lifts, so the remaining finger cannot make the camera
    // jump by starting a pan from a stale touch point.
    input->tuchInputMode = TuchInputMode::ZoomInZoomOutMode;
    if (LineManager* lines = LineManager::Instance; lines && lines->currentLineController) {
      lines->DestroyCurrentLine();
    }
    const Platform::Touch t0 = Platform::Input::GetTouch(0);
    const Platform::Touch t1 = Platform::Input::GetTouch(1);
    const Platform::Vec2 before0 = t0.position - t0.deltaPosition;
    const Platform::Vec2 before1 = t1.position - t1.deltaPosition;
    const float now = Platform::Vec2::Distance(t0.position, t1.position);
    const float before = Platform::Vec2::Distance(before0, before1);
    // Fingers spreading from 200 to 250 pixels apart give 0.5, which shrinks the orthographic size
    // by 0.5.
    Zoom((now - before) * 0.01f);
  } else if (Platform::Input::GetMouseButton(0) && input->tuchInputMode == TuchInputMode::PanMode) {
    const bool overUi = NodeHandller::Instance && NodeHandller::Instance->isOverUIObject;
    // Returning here also skips the wheel zoom at the end for this frame.
    if (overUi || CameraLockedByTutorial()) return;
    Platform::Camera* cam = camera();
    if (cam) {
      Platform::Transform& t = cam->transform();
      const Platform::Vec3 finger = ScreenToWorld(InputManager::PointerScreenPosition());
      // Keeps the world point first touched under the finger: with the camera at x 2, a start at 5
      // and the finger now over 4, the camera moves to 3.
      Platform::Vec3 p = t.position() + (startTouchPos - finger);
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
  if (input->tuchInputMode == TuchInputMode::ZoomInZoomOutMode &&
      Platform::Input::touchCount() == 0) {
    input->tuchInputMode = TuchInputMode::PanMode;
  }
  // Runs with a zero increment too, which pulls the size back inside the limits if the free band
  // has changed.
  Zoom(Platform::Input::GetAxis("Mouse ScrollWheel"));
}

PanZoom::CameraShot PanZoom::FitToFreeBand(Platform::Vec3 position, float size) const {
  const CameraShot asDesigned{position, size};
  Platform::RectTransform* top = viewTop.Get();
  Platform::RectTransform* bottom = viewBottom.Get();
  const float designLow = designViewBand.x;
  const float designHigh = designViewBand.y;
  if (!top || !bottom || !(designHigh > designLow)) return asDesigned;
  // Canvas elements' world corners are screen pixels from the bottom-left.
  Platform::Vec2 topCorners[4];
  Platform::Vec2 bottomCorners[4];
  top->GetWorldCorners(topCorners);
  bottom->GetWorldCorners(bottomCorners);
  const float screenHeight = static_cast<float>(Platform::Screen::height());
  const float low = bottomCorners[1].y / screenHeight;
  const float high = topCorners[0].y / screenHeight;
  // Also keeps the division below away from a zero or negative band height.
  if (!(high > low)) return asDesigned;
  // Within half a pixel of the design is the design: rounding moves no camera.
  const float halfPixel = 0.5f / screenHeight;
  if (std::abs(low - designLow) <= halfPixel && std::abs(high - designHigh) <= halfPixel) {
    return asDesigned;
  }
  // An orthographic camera of half-height S at height C shows the screen fraction f at
  // C + S(2f - 1). The designed band's stretch of the world, 2S(designHigh - designLow)
  // high, must fit into 2S'(high - low); a taller free band keeps the designed size.
  const float fitted = size * std::max(1.0f, (designHigh - designLow) / (high - low));
  // The middle of that stretch goes to the middle of the free band.
  const float middle = position.y + size * (designLow + designHigh - 1);
  // Example: size 5 at y 0, design band 0.2 to 0.8, free band 0.2 to 0.6. The size becomes 7.5 and
  // y becomes 1.5, so world heights -3 to 3 fill the free band as they filled the designed one.
  position.y = middle - fitted * (low + high - 1);
  return {position, fitted};
}

void PanZoom::Zoom(float increment) {
  if (CameraLockedByTutorial()) return;
  Platform::Camera* cam = camera();
  if (!cam) return;
  float size = cam->orthographicSize - increment;
  // As far out as the phone lets the player see between the bars.
  const float farthest = FitToFreeBand(cam->transform().localPosition(), zoomOutMax).orthographicSize;
  if (size < zoomOutMin) {
    size = zoomOutMin;
  } else if (size > farthest) {
    size = farthest;
  }
  cam->orthographicSize = size;
}

}  // namespace Velmora
