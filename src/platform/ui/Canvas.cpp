/*
 * Fits an interface laid out at a reference resolution to the current screen. The other
 * measurements rest on scaleFactor: size divides the screen by it, UpdateLayout puts it on the
 * transform, and the point conversions use it directly or through size. These read the screen
 * afresh on each call, but the transform follows a resize only once UpdateLayout runs again.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

void Canvas::Fields(FieldVisitor& f) {
  f("referenceResolution", referenceResolution);
  f("matchWidthOrHeight", matchWidthOrHeight);
  f("sortingOrder", sortingOrder);
}

float Canvas::scaleFactor() const {
  const float refW = referenceResolution.x > 0 ? referenceResolution.x : 1080;
  const float refH = referenceResolution.y > 0 ? referenceResolution.y : 1920;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending base-2 logarithms weighs the two ratios geometrically. A 1080×2160 screen with the
  // default settings gives 0 and about 0.17, so the factor is 2^0.085, about 1.06.
  const float byWidth = std::log2(static_cast<float>(Screen::width()) / refW);
  const float byHeight = std::log2(static_cast<float>(Screen::height()) / refH);
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
  // The search starts at the parent, so the canvas cannot find itself.
  const Transform* parent = transform().parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> canvases;
  World::Current().ForEach<Canvas>([&](Canvas& canvas) {
    if (canvas.isRootCanvas()) canvases.push_back(&canvas);
  });
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // std::sort is not stable, so equal sorting orders need this tie-break for a steady draw
    // order.
    return a->creationIndex() < b->creationIndex();
  });
  return canvases;
}

void Canvas::UpdateLayout() {
  if (!isRootCanvas()) return;
  const float s = scaleFactor();
  Transform& t = transform();
  const Vec3 center(static_cast<float>(Screen::width()) / 2,
                    static_cast<float>(Screen::height()) / 2, t.localPosition().z);
  // The setters run only on a difference, so an unchanged screen leaves the transform untouched.
  if (t.localPosition() != center) t.SetLocalPosition(center);
  if (t.localScale() != Vec3(s, s, 1)) t.SetLocalScale({s, s, 1});
  if (t.localRotation() != 0) t.SetLocalRotation(0);
  if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = size();
  }
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screenPoint) const {
  const float s = scaleFactor();
  // On a 720×1280 screen at factor 2/3 the corner (720, 1280) becomes (540, 960).
  return {(screenPoint.x - static_cast<float>(Screen::width()) / 2) / s,
          (screenPoint.y - static_cast<float>(Screen::height()) / 2) / s};
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvasPoint) const {
  const float s = scaleFactor();
  return {canvasPoint.x * s + static_cast<float>(Screen::width()) / 2,
          canvasPoint.y * s + static_cast<float>(Screen::height()) / 2};
}

Vec2 Canvas::WorldToCanvasPoint(const Camera& camera, Vec3 worldPoint) const {
  const Vec3 viewport = camera.WorldToViewportPoint(worldPoint);
  const Vec2 canvas = size();
  // Viewport 0.5 lands on the centre; on a canvas 1080 units wide, viewport x 1 gives 540.
  return {viewport.x * canvas.x - canvas.x * 0.5f, viewport.y * canvas.y - canvas.y * 0.5f};
}

}  // namespace Velmora::Platform
