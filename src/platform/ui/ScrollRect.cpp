#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

namespace {
// Below this speed (canvas units a second) a glide stops.
constexpr float kRestingSpeed = 1;

// The stretch shown for a pull `over` past the end of a view `size` long: nearly the pull
// itself at first, never more than the view.
float Rubber(float over, float size) {
  if (size <= 0) return 0;
  return (1 - 1 / (std::abs(over) * 0.55f / size + 1)) * size * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, settling in about `smoothTime`, that never
// passes the target.
float Spring(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(smoothTime, 1e-4f);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float pull = (speed + omega * change) * dt;
  speed = (speed - omega * pull) * decay;
  float next = target + (change + pull) * decay;
  if ((target - current > 0) == (next > target)) {
    next = target;
    speed = 0;
  }
  return next;
}
}  // namespace

void ScrollRect::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  if (f.reading()) SetEnabled(on);
  f("content", content);
  f("viewport", viewport);
  f("movementType", movementType);
  f("elasticity", elasticity);
  f("inertia", inertia);
  f("decelerationRate", decelerationRate);
  f("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::View() const {
  if (RectTransform* view = viewport.Get()) return view;
  return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(float& contentMin, float& contentMax, float& viewMin,
                        float& viewMax) const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return false;
  const Transform& view = v->transform();
  // A view scaled to (nearly) nothing, as a panel growing in from zero is, has no bounds
  // worth springing to: measured through it the content collapses to a point.
  const Vec3 scale = view.lossyScale();
  if (std::abs(scale.x * scale.y) < 1e-6f) return false;
  Vec2 corners[4];
  c->GetWorldCorners(corners);
  contentMin = contentMax = view.InverseTransformPoint({corners[0].x, corners[0].y, 0}).y;
  for (const Vec2& p : corners) {
    const float y = view.InverseTransformPoint({p.x, p.y, 0}).y;
    contentMin = std::min(contentMin, y);
    contentMax = std::max(contentMax, y);
  }
  const Rect r = v->rect();
  viewMin = r.y;
  viewMax = r.y + r.h;
  return true;
}

float ScrollRect::OffsetFor(float delta) const {
  if (movementType == MovementType::Unrestricted) return 0;
  float cMin, cMax, vMin, vMax;
  if (!Bounds(cMin, cMax, vMin, vMax)) return 0;
  cMin += delta;
  cMax += delta;
  // Shorter than the view: it rests at the top.
  if (cMax - cMin < vMax - vMin) cMin = cMax - (vMax - vMin);
  if (cMax < vMax) return vMax - cMax;
  if (cMin > vMin) return vMin - cMin;
  return 0;
}

float ScrollRect::ContentY() const {
  RectTransform* c = content.Get();
  return c ? c->anchoredPosition().y : 0;
}

void ScrollRect::SetContentY(float y) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vec2 at = c->anchoredPosition();
  if (at.y != y) c->SetAnchoredPosition({at.x, y});
}

float ScrollRect::PointerY(Vec2 screenPoint) const {
  RectTransform* v = View();
  return v ? v->ScreenToLocalPoint(screenPoint).y : screenPoint.y;
}

void ScrollRect::BeginDrag(Vec2 screenPoint) {
  if (!isActiveAndEnabled() || !content.Get()) return;
  dragging_ = true;
  velocity_ = 0;
  havePrevious_ = false;
  pointerStart_ = PointerY(screenPoint);
  contentStart_ = ContentY();
}

void ScrollRect::Drag(Vec2 screenPoint) {
  if (!dragging_) return;
  float y = contentStart_ + PointerY(screenPoint) - pointerStart_;
  const float offset = OffsetFor(y - ContentY());
  if (offset != 0) {
    float vMin, vMax, cMin, cMax;
    Bounds(cMin, cMax, vMin, vMax);
    y += offset;  // at the bound ...
    if (movementType == MovementType::Elastic) y -= Rubber(offset, vMax - vMin);  // ... or past it
  }
  SetContentY(y);
}

void ScrollRect::EndDrag() {
  dragging_ = false;
}

void ScrollRect::Scroll(float steps) {
  if (!isActiveAndEnabled() || steps == 0 || !content.Get()) return;
  // A step away from the user shows what lies above: the content moves down.
  float y = ContentY() - steps * scrollSensitivity;
  if (movementType != MovementType::Unrestricted) y += OffsetFor(y - ContentY());
  SetContentY(y);
  velocity_ = 0;
}

void ScrollRect::LateUpdate() {
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0 || !content.Get()) return;
  float y = ContentY();
  if (dragging_) {
    // The finger's speed, smoothed over a few frames, becomes the glide's speed.
    if (havePrevious_) {
      const float now = (y - previousY_) / dt;
      velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
    }
    previousY_ = y;
    havePrevious_ = true;
    return;
  }
  havePrevious_ = false;
  const float offset = OffsetFor(0);
  if (movementType == MovementType::Elastic && offset != 0) {
    y = Spring(y, y + offset, velocity_, elasticity, dt);
    if (std::abs(OffsetFor(y - ContentY())) < 0.01f) {
      y += OffsetFor(y - ContentY());
      velocity_ = 0;
    }
  } else if (inertia && velocity_ != 0) {
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (std::abs(velocity_) < kRestingSpeed) velocity_ = 0;
    y += velocity_ * dt;
  } else {
    velocity_ = 0;
  }
  if (movementType == MovementType::Clamped) {
    const float back = OffsetFor(y - ContentY());
    if (back != 0) {
      y += back;
      velocity_ = 0;
    }
  }
  SetContentY(y);
}

float ScrollRect::verticalNormalizedPosition() const {
  float cMin, cMax, vMin, vMax;
  if (!Bounds(cMin, cMax, vMin, vMax)) return 0;
  const float room = (cMax - cMin) - (vMax - vMin);
  if (room <= 0) return cMin < vMin ? 0.0f : 1.0f;
  return (vMin - cMin) / room;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  float cMin, cMax, vMin, vMax;
  if (!Bounds(cMin, cMax, vMin, vMax)) return;
  const float room = (cMax - cMin) - (vMax - vMin);
  if (room <= 0) return;
  const float wantedMin = vMin - std::clamp(value, 0.0f, 1.0f) * room;
  SetContentY(ContentY() + wantedMin - cMin);
  velocity_ = 0;
}

}  // namespace Velmora::Platform
