// ScrollRect: a vertical scroll view. `content` (a RectTransform, normally a child of the
// viewport, taller than it) moves up and down inside `viewport` (this object's own
// rectangle when empty; give it a RectMask so the content is clipped to it).
//
// A finger dragged on it moves the content with the finger; let go, the content glides on
// with the speed it had (inertia), slowing by decelerationRate (the part of the speed left
// after a second). The wheel moves it scrollSensitivity canvas units a step, up for a step
// away from the user. At the ends: Clamped stops the content at the bounds; Elastic lets a
// drag pull it past them with growing resistance and springs it back (in about elasticity
// seconds) once let go; Unrestricted has no ends. Bounds: the content's top at the
// viewport's top down to its bottom at the viewport's bottom; content shorter than the
// viewport rests at the top. Runs on unscaled time, so it scrolls while the game is paused.
//
// The UI pointer router (input/UiPointer.h) calls BeginDrag/Drag/EndDrag and Scroll.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora::Platform {

class RectTransform;

class ScrollRect : public Component {
  VELMORA_COMPONENT(ScrollRect)

 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  ObjectRef<RectTransform> content;
  ObjectRef<RectTransform> viewport;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 60;

  void Fields(FieldVisitor& f) override;
  void LateUpdate() override;

  // Screen points (origin bottom-left).
  void BeginDrag(Vec2 screenPoint);
  void Drag(Vec2 screenPoint);
  void EndDrag();
  bool dragging() const { return dragging_; }
  // Wheel steps, positive away from the user.
  void Scroll(float steps);
  // Stops the glide (a finger touching the view does).
  void StopMovement() { velocity_ = 0; }

  // The content's speed, canvas units a second, up positive.
  float velocity() const { return velocity_; }
  // 1 with the content's top at the viewport's top, 0 with its bottom at the bottom.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // How far the content would have to move to be within its bounds (0 when it is).
  float BoundsOffset() const { return OffsetFor(0); }

 private:
  RectTransform* View() const;
  // The content's and the viewport's bottom and top in the viewport's space.
  bool Bounds(float& contentMin, float& contentMax, float& viewMin, float& viewMax) const;
  // The move that brings the content, moved by `delta`, back within its bounds.
  float OffsetFor(float delta) const;
  float ContentY() const;
  void SetContentY(float y);
  float PointerY(Vec2 screenPoint) const;

  bool dragging_ = false;
  float pointerStart_ = 0;
  float contentStart_ = 0;
  float velocity_ = 0;
  float previousY_ = 0;
  bool havePrevious_ = false;
};

}  // namespace Velmora::Platform
