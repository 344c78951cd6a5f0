// Canvas: the root of a screen-space interface drawn over the world.
//
// The canvas scales its reference resolution (portrait 1080×1920 by default) to the screen:
// scaleFactor = widthRatio^(1−m) · heightRatio^m with m = matchWidthOrHeight, so 0 keeps
// the width, 1 the height, and 0.5 splits the difference (the geometric mean of the two
// ratios). Its size in canvas units is the screen's size divided by that factor. So a
// 1080×1920 phone is 1080×1920 units at factor 1, a 720×1280 one the same at 2/3, and a
// 1920×1080 desktop window is 1920×1080 units at factor 1: the portrait layout gets a
// wider, lower canvas. Elements anchored to edges (bars stretched across the width, buttons
// in a corner) follow those edges; centred panels keep their size in units, and so their
// shape, in either orientation (RectTransform says how anchors and pivots place them). The
// canvas places its own object (which should be a root object) at the screen's centre with
// that scale, so the world coordinates of its elements are screen pixels. Root canvases
// draw after the world, by sortingOrder then creation order; their elements draw in
// hierarchy order. A canvas below another canvas is drawn as part of it.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class Camera;

class Canvas : public Component {
  VELMORA_COMPONENT(Canvas)

 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override { UpdateLayout(); }

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // Size in canvas units.
  Vec2 size() const;
  // No canvas above it.
  bool isRootCanvas() const;

  // Active and enabled root canvases in the order they draw.
  static std::vector<Canvas*> RootCanvasesInDrawOrder();

  // Puts the canvas object over the screen again if the screen or the settings changed.
  void UpdateLayout();

  // Canvas positions measured from the canvas centre (anchored positions under centre
  // anchors of a full-screen parent) and screen points.
  Vec2 ScreenToCanvasPoint(Vec2 screenPoint) const;
  Vec2 CanvasToScreenPoint(Vec2 canvasPoint) const;
  // Where a world point appears on this canvas, as seen by `camera`, measured from the
  // canvas centre.
  Vec2 WorldToCanvasPoint(const Camera& camera, Vec3 worldPoint) const;
};

}  // namespace Velmora::Platform
