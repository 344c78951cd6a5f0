// RectTransform: the rectangle of a UI element, laid out against its parent's rectangle.
//
// The anchors (anchorMin, anchorMax: 0..1 of the parent's rectangle, both the centre by
// default) mark a point or an area of the parent; the element's size is the anchored
// area plus sizeDelta, and anchoredPosition is where its pivot sits relative to the
// anchors' reference point (the point of the anchored area at the element's pivot). With
// centre anchors that is the offset from the parent's centre. Units are the canvas's.
//
// A new element sits at its anchors (anchoredPosition 0). From then on the object's
// Transform is the one source of its place: the local position is kept at reference point
// + anchoredPosition, and when the parent's rectangle changes (a window resize changes the
// canvas) the element moves with its anchors. Moving the Transform directly moves the
// anchored position with it. Under an overlay canvas world
// coordinates are screen pixels, so world corners are screen points.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class Transform;

class RectTransform : public Component {
  VELMORA_COMPONENT(RectTransform)

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  void Fields(FieldVisitor& f) override;
  void Awake() override { Sync(); }

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  // Size of the rectangle in local units; a root canvas's is the canvas size.
  Vec2 size() const;
  // The rectangle in the object's own space (its pivot at the origin).
  Rect rect() const;

  // The four corners in world coordinates: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 (&corners)[4]);
  // Whether `screenPoint` lies inside the rectangle (under an overlay canvas).
  bool ContainsScreenPoint(Vec2 screenPoint);
  // The point of the rectangle's local space under `screenPoint` (its pivot at the origin).
  Vec2 ScreenToLocalPoint(Vec2 screenPoint);

  // Brings the local position in line with the anchors and the parent's rectangle; the
  // renderer does it every frame, top-down, and the queries above do it for the chain.
  void Sync();
  // Sync for every RectTransform from the root down to this one.
  void SyncChain();

 private:
  struct Frame {
    Vec2 size;
    Vec2 pivot;
  };
  // The rectangle this one is laid out in: the parent's, or none (zero) without one.
  Frame ParentFrame() const;
  Vec2 ReferencePoint() const;
  Vec2 EffectivePivot() const;

  Vec2 anchored_;
  Vec2 reference_;  // reference point at the last sync
  Vec2 written_;    // local x, y at the last sync
  const Transform* parent_ = nullptr;
  bool synced_ = false;  // false: anchored_ is to be applied at the next sync
};

}  // namespace Velmora::Platform
