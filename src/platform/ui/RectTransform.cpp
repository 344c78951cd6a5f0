/*
 * Places a rectangle within its parent's by anchors, pivot and size, and keeps the anchored
 * position and the transform's local position in step. Either can be changed from outside:
 * anchoredPosition() decides which one counts, and SetAnchoredPosition() writes the result to the
 * transform and remembers it for the next comparison. Sizes are worked out on demand through the
 * parents, while positions settle at a sync, which the screen queries run first.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace Velmora::Platform {

namespace {
Canvas* RootCanvasOn(const GameObject& object) {
  Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}
}  // namespace

void RectTransform::Fields(FieldVisitor& f) {
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("sizeDelta", sizeDelta);
  if (f.writing()) {
    Vec2 position = anchoredPosition();
    f("anchoredPosition", position);
    return;
  }
  constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
  Vec2 position(kUnset, kUnset);
  f("anchoredPosition", position);
  // NaN is still there only when the visitor supplied no position; the current placement then
  // stays.
  if (!std::isnan(position.x)) {
    // Applied at the next sync, once the parent and the anchors are final.
    anchored_ = position;
    synced_ = false;
  }
}

RectTransform::Frame RectTransform::ParentFrame() const {
  const Transform* parent = transform().parent();
  if (!parent) return {{0, 0}, {0.5f, 0.5f}};
  const GameObject& object = parent->gameObject();
  if (Canvas* canvas = RootCanvasOn(object)) return {canvas->size(), {0.5f, 0.5f}};
  if (RectTransform* rect = object.GetComponent<RectTransform>()) {
    return {rect->size(), rect->EffectivePivot()};
  }
  return {{0, 0}, {0.5f, 0.5f}};
}

Vec2 RectTransform::EffectivePivot() const {
  return RootCanvasOn(gameObject()) ? Vec2(0.5f, 0.5f) : pivot;
}

Vec2 RectTransform::size() const {
  if (Canvas* canvas = RootCanvasOn(gameObject())) return canvas->size();
  const Frame frame = ParentFrame();
  // Under a parent 1080 wide, anchors 0 to 1 with sizeDelta.x -40 give 1040; equal anchors leave
  // sizeDelta alone as the size.
  return {frame.size.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          frame.size.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  const Vec2 p = EffectivePivot();
  return {-s.x * p.x, -s.y * p.y, s.x, s.y};
}

Vec2 RectTransform::ReferencePoint() const {
  const Frame frame = ParentFrame();
  const Vec2 lower(-frame.size.x * frame.pivot.x, -frame.size.y * frame.pivot.y);
  // The pivot picks the point between the anchors: parent width 1000 and pivot 0.5, anchors 0 to 1
  // and own pivot 0.25 give -500 + 250 = -250.
  const Vec2 anchor(anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                    anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
  return {lower.x + frame.size.x * anchor.x, lower.y + frame.size.y * anchor.y};
}

Vec2 RectTransform::anchoredPosition() const {
  const Vec2 local = transform().localPosition().xy();
  if (!synced_) return anchored_;
  // After a change of parent the stored reference belongs to the old one, so the offset is
  // measured afresh.
  if (transform().parent() != parent_) return local - ReferencePoint();
  // The transform was moved directly. Measuring from the reference of the last sync keeps a parent
  // resize since then from counting as movement.
  if (local != written_) return local - reference_;
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  anchored_ = position;
  reference_ = ReferencePoint();
  parent_ = transform().parent();
  synced_ = true;
  const Vec2 target = reference_ + anchored_;
  const Vec3 local = transform().localPosition();
  // An unchanged position is not written again; z is kept as it is.
  if (local.x != target.x || local.y != target.y) {
    transform().SetLocalPosition({target.x, target.y, local.z});
  }
  written_ = target;
}

void RectTransform::Sync() {
  SetAnchoredPosition(anchoredPosition());
}

namespace {

// From the root down to `t`, without a list: asked every frame (hit tests, the camera's
// framing), this must not allocate.
void SyncFromRoot(Transform* t) {
  if (!t) return;
  SyncFromRoot(t->parent());
  if (RectTransform* rect = t->gameObject().GetComponent<RectTransform>()) rect->Sync();
}

}  // namespace

void RectTransform::SyncChain() {
  Canvas* canvas = nullptr;
  for (Transform* t = &transform(); t; t = t->parent()) {
    if (Canvas* found = RootCanvasOn(t->gameObject())) canvas = found;
  }
  if (canvas) canvas->UpdateLayout();
  // The whole chain is synced because world corners depend on the position of every ancestor.
  SyncFromRoot(&transform());
}

void RectTransform::GetWorldCorners(Vec2 (&corners)[4]) {
  SyncChain();
  const Rect r = rect();
  const Transform& t = transform();
  // Order is bottom-left, top-left, top-right, bottom-right; ContainsScreenPoint takes its edges
  // from indices 0, 1 and 3.
  corners[0] = t.TransformPoint({r.x, r.y, 0}).xy();
  corners[1] = t.TransformPoint({r.x, r.y + r.h, 0}).xy();
  corners[2] = t.TransformPoint({r.x + r.w, r.y + r.h, 0}).xy();
  corners[3] = t.TransformPoint({r.x + r.w, r.y, 0}).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) {
  // Scaled to nothing (a closed popup kept active at scale 0) covers no point; its inverse
  // would map every point somewhere.
  Vec2 c[4];
  GetWorldCorners(c);
  const Vec2 up = c[1] - c[0], across = c[3] - c[0];
  // The cross product is the area spanned: edges (0, 50) and (100, 0) give 5000.
  if (std::abs(up.x * across.y - up.y * across.x) < 1e-6f) return false;
  const Vec2 local = ScreenToLocalPoint(screenPoint);
  const Rect r = rect();
  return r.w > 0 && r.h > 0 && r.Contains(local);
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screenPoint) {
  SyncChain();
  return transform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0}).xy();
}

}  // namespace Velmora::Platform
