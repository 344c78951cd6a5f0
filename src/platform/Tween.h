// Tweens: values animated from a start to an end over a duration, with an ease.
//
// Every tween belongs to a target object (its ObjectId; the null id for none). While the
// target exists the tween runs, even when the object is inactive; once the target is gone the
// tween is dropped at its next step without calling anything. Per-target Kill, Pause, Play and
// IsTweening act on every tween of that object.
//
// Timing. `Tweens::Step` runs once per frame, after routines. A tween created before a step
// (in Update, in a routine) advances in that step; one created during a step (from another
// tween's callback) starts in the next. A tween first waits its delay, then captures its start
// value (transform and colour tweens read the current value at that moment, so tweens chained
// by delay or OnComplete start where the previous one ended) and runs for `duration` seconds
// per loop. On the step in which it finishes it writes the end value exactly, calls OnUpdate,
// then OnComplete once. A frame longer than the whole tween finishes it in one step.
//
// Order within one step: tweens in creation order; for each, its value, then OnUpdate, then
// OnComplete. Callbacks may create, kill or pause any tween, including their own; an exception
// escaping a callback is logged and ends that tween only.
//
// Handles are checked: once a tween has finished or been killed its handle does nothing and
// reads as inactive, even after the record has been reused.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Colorable.h"
#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/scene/ObjectId.h"

namespace Velmora::Platform {

class Transform;
class RectTransform;

enum class LoopType : uint8_t {
  Restart,  // every loop runs start → end
  Yoyo,     // odd loops run start → end, even loops back again
};

class TweenHandle {
 public:
  TweenHandle() = default;

  // Setters return the handle so calls chain; on an inactive tween they do nothing.
  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetDelay(float seconds) const;
  // true: the tween runs on unscaled (real) time instead of game time.
  TweenHandle SetUpdate(bool unscaledTime) const;
  // count < 0 loops forever (OnComplete never runs unless killed with complete); 0 means 1.
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
  TweenHandle SetTarget(ObjectId target) const;
  // The argument is the eased progress of the current loop: 0 at the start, 1 at the end.
  TweenHandle OnUpdate(std::function<void(float)> callback) const;
  TweenHandle OnUpdate(std::function<void()> callback) const;
  TweenHandle OnComplete(std::function<void()> callback) const;

  // complete: jump to the end value and run OnComplete (not when the target is gone).
  void Kill(bool complete = false) const;
  void Pause() const;
  void Play() const;

  bool IsActive() const;   // neither finished nor killed; paused or still delayed counts
  bool IsPlaying() const;  // active and not paused
  float Duration() const;  // one loop, without the delay; 0 when inactive
  float Delay() const;
  int Loops() const;  // -1 forever; 0 when inactive
  ObjectId Target() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const TweenHandle&) const = default;

 private:
  friend struct TweenPool;
  TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0: never a tween
};

namespace Tweens {

// Values: the setter receives the value at every step. `target` only decides when the tween
// dies and which per-target calls reach it.
TweenHandle Value(ObjectId target, float from, float to, float duration,
                  std::function<void(float)> setter);
TweenHandle Value(ObjectId target, Vec2 from, Vec2 to, float duration,
                  std::function<void(Vec2)> setter);
TweenHandle Value(ObjectId target, Vec3 from, Vec3 to, float duration,
                  std::function<void(Vec3)> setter);
TweenHandle Value(ObjectId target, Platform::Color from, Platform::Color to, float duration,
                  std::function<void(Platform::Color)> setter);

// Waits `duration` and then completes: a timer with OnUpdate and OnComplete.
TweenHandle Timer(ObjectId target, float duration);

// Transforms: the target is the transform's object.
TweenHandle Scale(Transform& transform, Vec3 to, float duration);  // local scale
TweenHandle Scale(Transform& transform, float to, float duration);
TweenHandle Move(Transform& transform, Vec3 to, float duration);  // world position
TweenHandle LocalMove(Transform& transform, Vec3 to, float duration);

// Anchored position of a UI element; the X/Y forms leave the other axis free.
TweenHandle AnchoredMove(RectTransform& rect, Vec2 to, float duration);
TweenHandle AnchoredMoveX(RectTransform& rect, float x, float duration);
TweenHandle AnchoredMoveY(RectTransform& rect, float y, float duration);

// Colour and alpha. When the Colorable is a component its object is the target; otherwise
// there is none and the caller keeps it alive or kills the tween first.
TweenHandle Color(Colorable& colorable, Platform::Color to, float duration);
TweenHandle Fade(Colorable& colorable, float alpha, float duration);  // alpha only

// Per target. Kill returns how many tweens it ended.
int Kill(ObjectId target, bool complete = false);
void Pause(ObjectId target);
void Play(ObjectId target);
// Any active tween of the target, paused or delayed ones included unless onlyPlaying.
bool IsTweening(ObjectId target, bool onlyPlaying = false);

void KillAll(bool complete = false);
int ActiveCount();

// Once per frame, from the loop.
void Step(float scaledDt, float unscaledDt);

// Drops every tween without calling anything and forgets the pool (tests, world swaps).
void Reset();

}  // namespace Tweens

}  // namespace Velmora::Platform
