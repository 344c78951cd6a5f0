/*
 * Animates values over time. Each tween is a pooled record with a start, an end and functions that
 * read and write the animated property. The factories create a record and return a handle; the
 * chained setters look the record up again through it and do nothing once the tween has ended. A
 * step walks the records that existed when it began: it checks the target, adds the frame's time,
 * waits out the delay, captures the start value, then writes the eased value or finishes. Ending
 * only marks a record dead, and the sweep closing the step clears it.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/FrameTiming.h"
#include "platform/Log.h"
#include "platform/StepPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {

// Every kind of tween is a 1- to 4-component value between a start and an end; reading and
// writing the animated property is what tells the kinds apart.
using TweenValues = std::array<float, 4>;

struct TweenRecord {
  uint32_t generation = 1;
  bool alive = false;
  bool paused = false;
  // Set once the start value is captured, so later frames do not read the already animated
  // property as a new start.
  bool started = false;
  bool unscaled = false;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  // Negative means endless; SetLoops stores such counts as -1 and turns 0 into 1.
  int loops = 1;
  ObjectId target;
  float duration = 0;
  float delay = 0;
  double elapsed = 0;  // since creation, delay included
  TweenValues from{};
  TweenValues to{};
  std::function<void(TweenValues&)>
      read;  // start value, captured when the delay ends; may be empty
  std::function<void(const TweenValues&)> write;  // empty for timers
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

namespace {

// Negative, infinite and NaN inputs become 0, so stored durations and delays are finite and never
// negative.
float Sanitize(float seconds) {
  return seconds > 0 && std::isfinite(seconds) ? seconds : 0;
}

using Values = TweenValues;
using Record = TweenRecord;

}  // namespace

struct TweenPool {
  StepPool<Record> pool;

  static TweenPool& Get() {
    static TweenPool instance;
    return instance;
  }

  Record* Find(TweenHandle h) { return pool.Find(h.index_, h.generation_); }

  // Sets only the target and duration. With read and write left empty the record just counts time
  // and calls its callbacks, which is all a timer needs.
  TweenHandle Create(ObjectId target, float duration) {
    const auto slot = pool.Create();
    Record& r = *pool.Find(slot.index, slot.generation);
    r.target = target;
    r.duration = Sanitize(duration);
    return {slot.index, slot.generation};
  }

  // A null target is never gone, so a tween without an object runs until it finishes, fails or is
  // killed.
  static bool TargetGone(const Record& r) { return !r.target.IsNull() && !IsAlive(r.target); }

  // Reading here rather than at creation lets a delayed tween begin from wherever the property
  // stands by then. Tweens with an explicit start have no read and keep their from.
  static void Start(Record& r) {
    if (!r.started && r.read) r.read(r.from);
    r.started = true;
  }

  static void Write(Record& r, float eased) {
    if (!r.write) return;
    // Both ends are written exactly as given, because the formula below can lose digits: from 1e8
    // to 0.1 it would end on 0 in float. Other progress is not clamped, so 1.1 between 0 and 10
    // writes 11.
    if (eased == 1) return r.write(r.to);
    if (eased == 0) return r.write(r.from);
    Values v;
    for (size_t i = 0; i < v.size(); ++i) v[i] = r.from[i] + (r.to[i] - r.from[i]) * eased;
    r.write(v);
  }

  // The progress at which the last loop ends: a yoyo with an even loop count ends at the start.
  static float FinalProgress(const Record& r) {
    // Two yoyo loops end back at 0, three end at 1. An endless tween gets here only through a
    // completing Kill and ends at 1.
    return r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0 ? 0.f : 1.f;
  }

  // Progress within the current loop for a tween `t` seconds past its delay.
  static float LoopProgress(const Record& r, double t) {
    // Keeps the division below valid. With a finite loop count a zero-length tween is finished by
    // Advance first, so this holds an endless one at its end value.
    if (r.duration <= 0) return 1;
    const double cycles = t / r.duration;
    // With duration 2 and t 2.5, cycles is 1.25: cycle 1, fraction 0.25. A yoyo is then on its way
    // back, and the fraction becomes 0.75.
    double cycle = std::floor(cycles);
    double fraction = cycles - cycle;
    // A time a hair short of a loop boundary belongs to the end of that loop.
    if (Reached(fraction * r.duration, r.duration)) fraction = 1;
    // An exact boundary also belongs to the loop just ended: at t 4 with duration 2, cycle 2 and
    // fraction 0 become cycle 1 and fraction 1. At t 0 the cycle is 0, so the start value stays.
    if (fraction == 0 && cycle > 0) {
      fraction = 1;
      cycle -= 1;
    }
    // A yoyo's way back retraces the way out.
    if (r.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0) fraction = 1 - fraction;
    // The curve is applied after the flip. For a curve that squares its input, a quarter into the
    // way back gives 0.75 squared, the same value as three quarters of the way out.
    return Evaluate(r.ease, static_cast<float>(fraction));
  }

  // Marks the tween finished, writes its end value and calls its callbacks. The record stays
  // intact until the sweep, so the callbacks may do anything.
  static void Finish(Record& r) {
    // A tween can finish without having started, by a long first frame or a completing Kill during
    // its delay, and a yoyo ending at its start needs that value.
    Start(r);
    const float final = FinalProgress(r);
    Write(r, final);
    // The write may have killed this very tween; its remaining callbacks are then skipped.
    if (!r.alive) return;
    if (r.onUpdate) r.onUpdate(final);
    if (!r.alive) return;
    // Marked dead before onComplete, so inside that callback the handle is already inactive and
    // another Kill cannot complete the tween twice.
    r.alive = false;
    if (r.onComplete) r.onComplete();
  }

  void Advance(Record& r, float scaledDt, float unscaledDt) {
    // Checked before any read or write, since those functions hold plain pointers into the target.
    // A tween ended this way gets no onComplete.
    if (TargetGone(r)) {
      r.alive = false;
      return;
    }
    r.elapsed += r.unscaled ? unscaledDt : scaledDt;
    if (!Reached(r.elapsed, r.delay)) return;
    // Time past the delay carries into the first loop: elapsed 0.6 with delay 0.5 gives t 0.1.
    const double t = std::max(r.elapsed - r.delay, 0.0);  // within tolerance counts as 0
    // The delay counts once, not per loop: duration 1, two loops and delay 0.5 finish at elapsed
    // 2.5. Any overshoot is dropped, as Finish writes the final value.
    if (r.loops >= 0 && Reached(t, double(r.duration) * r.loops)) return Finish(r);
    Start(r);
    const float progress = LoopProgress(r, t);
    Write(r, progress);
    if (r.alive && r.onUpdate) r.onUpdate(progress);
  }

  void Step(float scaledDt, float unscaledDt) {
    // A nested step would advance tweens twice in a frame, and its sweep would shift the positions
    // the outer walk uses and clear a record whose callback is still running.
    if (pool.Busy()) {
      Log::Write("Tweens::Step called from a tween callback; ignored");
      return;
    }
    const size_t count = pool.Count();  // tweens created from here on start next step
    {
      // Ends before the sweep below. While it lasts, Reset only marks records dead, so positions
      // up to count stay valid.
      StepPool<Record>::BusyScope scope(pool);
      for (size_t i = 0; i < count; ++i) {
        Record& r = pool.At(i);
        // A callback earlier in this walk may have killed or paused this tween. Paused tweens are
        // skipped whole: neither their time nor their target check runs until Play.
        if (!r.alive || r.paused) continue;
        // A throwing callback ends its own tween only, like a throwing routine.
        if (!CallGuarded("Tween callback failed, tween dropped",
                         [&] { Advance(r, scaledDt, unscaledDt); })) {
          r.alive = false;
        }
      }
    }
    pool.Sweep();
  }

  // Completing runs callbacks, so the busy scope keeps Step and the clearing in Reset out
  // meanwhile. Unlike in Step, nothing here catches what a callback throws. The dead record waits
  // for a later sweep.
  void Kill(Record& r, bool complete) {
    if (complete && !TargetGone(r)) {
      StepPool<Record>::BusyScope scope(pool);
      return Finish(r);
    }
    r.alive = false;
  }

  template <class F>
  void ForTarget(ObjectId target, F&& f) {
    pool.ForEachLive([&](Record& r) {
      if (r.target == target) f(r);
    });
  }
};

namespace {

TweenHandle MakeValue(ObjectId target, const Values& from, const Values& to, float duration,
                      std::function<void(const Values&)> write) {
  TweenPool& pool = TweenPool::Get();
  TweenHandle h = pool.Create(target, duration);
  Record* r = pool.Find(h);
  r->from = from;
  r->to = to;
  r->write = std::move(write);
  return h;
}

// Unused components are 0 at both ends, so they stay 0 through interpolation and the writers
// ignore them.
Values Pack(float v) {
  return {v, 0, 0, 0};
}
Values Pack(Vec2 v) {
  return {v.x, v.y, 0, 0};
}
Values Pack(Vec3 v) {
  return {v.x, v.y, v.z, 0};
}
Values Pack(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// A tween of a property of a live object: the start value is read when the tween starts.
TweenHandle MakeProperty(ObjectId target, const Values& to, float duration,
                         std::function<void(Values&)> read,
                         std::function<void(const Values&)> write) {
  // The first `to` only fills the start slot; Start replaces it through read before the first
  // write.
  TweenHandle h = MakeValue(target, to, to, duration, std::move(write));
  TweenPool::Get().Find(h)->read = std::move(read);
  return h;
}

// A Vec3 property of a transform through its accessors; the lambdas capture one pointer, so
// they fit in std::function without allocating.
template <Vec3 (Transform::*Get)() const, void (Transform::*Set)(Vec3)>
TweenHandle TransformTween(Transform& transform, Vec3 to, float duration) {
  Transform* t = &transform;
  return MakeProperty(
      t->gameObject().id(), Pack(to), duration, [t](Values& v) { v = Pack((t->*Get)()); },
      [t](const Values& v) {
        (t->*Set)({v[0], v[1], v[2]});
      });
}

// One axis of the anchored position; the other axis is read at every write, so another
// writer (a layout, a second tween) keeps it.
TweenHandle AnchoredMoveAxis(RectTransform& rect, int axis, float to, float duration) {
  RectTransform* r = &rect;
  return MakeProperty(
      r->gameObject().id(), Pack(to), duration,
      [r, axis](Values& v) {
        // Component 0 carries the chosen axis, whichever it is, so the write takes v[0] for x and
        // y alike.
        const Vec2 p = r->anchoredPosition();
        v = Pack(axis == 0 ? p.x : p.y);
      },
      [r, axis](const Values& v) {
        Vec2 p = r->anchoredPosition();
        (axis == 0 ? p.x : p.y) = v[0];
        r->SetAnchoredPosition(p);
      });
}

// A Colorable need not be a Component. Without one the tween has a null target, so no object's end
// stops it and calls by an object's id do not find it.
ObjectId OwnerOf(const Colorable& colorable) {
  const auto* component = dynamic_cast<const Component*>(&colorable);
  return component ? component->gameObject().id() : ObjectId{};
}

}  // namespace

// Handle ---------------------------------------------------------------------------------

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (Record* r = TweenPool::Get().Find(*this)) {
    if (!IsValid(ease)) {
      Log::Write("Tween ease " + std::to_string(static_cast<int>(ease)) +
                 " is not a known curve; using the default");
      ease = kDefaultEase;
    }
    r->ease = ease;
  }
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  // Applies to a running tween too, because progress is derived from elapsed each step: at elapsed
  // 1, a new delay of 0.4 leaves t at 0.6.
  if (Record* r = TweenPool::Get().Find(*this)) r->delay = Sanitize(seconds);
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
  // Only the time added from now on changes; what has already elapsed is kept.
  if (Record* r = TweenPool::Get().Find(*this)) r->unscaled = unscaledTime;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  if (Record* r = TweenPool::Get().Find(*this)) {
    r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    r->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetTarget(ObjectId target) const {
  // The target is also what ends a tween before it touches a destroyed object, so changing it
  // moves that check to the new object.
  if (Record* r = TweenPool::Get().Find(*this)) r->target = target;
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void(float)> callback) const {
  // Replaces any earlier callback. It receives the eased progress, not the animated value.
  if (Record* r = TweenPool::Get().Find(*this)) r->onUpdate = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
  // An empty function has to stay empty: wrapped in the lambda below it would look set, and
  // calling it would throw and drop the tween.
  if (!callback) return OnUpdate(std::function<void(float)>{});
  return OnUpdate([f = std::move(callback)](float) { f(); });
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (Record* r = TweenPool::Get().Find(*this)) r->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  TweenPool& pool = TweenPool::Get();
  if (Record* r = pool.Find(*this)) pool.Kill(*r, complete);
}

void TweenHandle::Pause() const {
  if (Record* r = TweenPool::Get().Find(*this)) r->paused = true;
}

void TweenHandle::Play() const {
  if (Record* r = TweenPool::Get().Find(*this)) r->paused = false;
}

bool TweenHandle::IsActive() const {
  return TweenPool::Get().Find(*this) != nullptr;
}

bool TweenHandle::IsPlaying() const {
  const Record* r = TweenPool::Get().Find(*this);
  // Also true while the tween is still waiting out its delay.
  return r && !r->paused;
}

float TweenHandle::Duration() const {
  const Record* r = TweenPool::Get().Find(*this);
  // The length of one loop without the delay; 0 once the tween has ended.
  return r ? r->duration : 0;
}

float TweenHandle::Delay() const {
  const Record* r = TweenPool::Get().Find(*this);
  return r ? r->delay : 0;
}

int TweenHandle::Loops() const {
  const Record* r = TweenPool::Get().Find(*this);
  return r ? r->loops : 0;
}

ObjectId TweenHandle::Target() const {
  const Record* r = TweenPool::Get().Find(*this);
  return r ? r->target : ObjectId{};
}

// Service --------------------------------------------------------------------------------

namespace Tweens {

TweenHandle Value(ObjectId target, float from, float to, float duration,
                  std::function<void(float)> setter) {
  return MakeValue(target, Pack(from), Pack(to), duration,
                   [s = std::move(setter)](const Values& v) {
                     // With an empty setter the tween still keeps time and calls its callbacks.
                     if (s) s(v[0]);
                   });
}

TweenHandle Value(ObjectId target, Vec2 from, Vec2 to, float duration,
                  std::function<void(Vec2)> setter) {
  return MakeValue(target, Pack(from), Pack(to), duration,
                   [s = std::move(setter)](const Values& v) {
                     if (s) s({v[0], v[1]});
                   });
}

TweenHandle Value(ObjectId target, Vec3 from, Vec3 to, float duration,
                  std::function<void(Vec3)> setter) {
  return MakeValue(target, Pack(from), Pack(to), duration,
                   [s = std::move(setter)](const Values& v) {
                     if (s) s({v[0], v[1], v[2]});
                   });
}

TweenHandle Value(ObjectId target, Platform::Color from, Platform::Color to, float duration,
                  std::function<void(Platform::Color)> setter) {
  return MakeValue(target, Pack(from), Pack(to), duration,
                   [s = std::move(setter)](const Values& v) {
                     if (s) s({v[0], v[1], v[2], v[3]});
                   });
}

TweenHandle Timer(ObjectId target, float duration) {
  return TweenPool::Get().Create(target, duration);
}

TweenHandle Scale(Transform& transform, Vec3 to, float duration) {
  return TransformTween<&Transform::localScale, &Transform::SetLocalScale>(transform, to, duration);
}

TweenHandle Scale(Transform& transform, float to, float duration) {
  return Scale(transform, Vec3{to, to, to}, duration);
}

TweenHandle Move(Transform& transform, Vec3 to, float duration) {
  return TransformTween<&Transform::position, &Transform::SetPosition>(transform, to, duration);
}

TweenHandle LocalMove(Transform& transform, Vec3 to, float duration) {
  return TransformTween<&Transform::localPosition, &Transform::SetLocalPosition>(transform, to,
                                                                                 duration);
}

TweenHandle AnchoredMove(RectTransform& rect, Vec2 to, float duration) {
  RectTransform* r = &rect;
  return MakeProperty(
      r->gameObject().id(), Pack(to), duration, [r](Values& v) { v = Pack(r->anchoredPosition()); },
      [r](const Values& v) {
        r->SetAnchoredPosition({v[0], v[1]});
      });
}

TweenHandle AnchoredMoveX(RectTransform& rect, float x, float duration) {
  return AnchoredMoveAxis(rect, 0, x, duration);
}

TweenHandle AnchoredMoveY(RectTransform& rect, float y, float duration) {
  return AnchoredMoveAxis(rect, 1, y, duration);
}

TweenHandle Color(Colorable& colorable, Platform::Color to, float duration) {
  Colorable* c = &colorable;
  return MakeProperty(
      OwnerOf(colorable), Pack(to), duration, [c](Values& v) { v = Pack(c->GetColor()); },
      [c](const Values& v) {
        c->SetColor({v[0], v[1], v[2], v[3]});
      });
}

TweenHandle Fade(Colorable& colorable, float alpha, float duration) {
  Colorable* c = &colorable;
  return MakeProperty(
      OwnerOf(colorable), Pack(alpha), duration, [c](Values& v) { v = Pack(c->GetColor().a); },
      [c](const Values& v) {
        // The colour is read afresh at every write, so red, green and blue set by others during
        // the fade are kept.
        Platform::Color color = c->GetColor();
        color.a = v[0];
        c->SetColor(color);
      });
}

int Kill(ObjectId target, bool complete) {
  TweenPool& pool = TweenPool::Get();
  int killed = 0;
  // Tweens that completion callbacks create for the same target are not visited and survive. One
  // that such a callback kills before its turn is skipped and not counted.
  pool.ForTarget(target, [&](Record& r) {
    pool.Kill(r, complete);
    ++killed;
  });
  return killed;
}

void Pause(ObjectId target) {
  TweenPool::Get().ForTarget(target, [](Record& r) { r.paused = true; });
}

void Play(ObjectId target) {
  TweenPool::Get().ForTarget(target, [](Record& r) { r.paused = false; });
}

bool IsTweening(ObjectId target, bool onlyPlaying) {
  bool found = false;
  TweenPool::Get().ForTarget(target,
                             [&](Record& r) { found = found || !onlyPlaying || !r.paused; });
  return found;
}

void KillAll(bool complete) {
  TweenPool& pool = TweenPool::Get();
  pool.pool.ForEachLive([&](Record& r) { pool.Kill(r, complete); });
}

int ActiveCount() {
  // Counted by walking, because the pool's own count includes dead records until the next sweep.
  int count = 0;
  TweenPool::Get().pool.ForEachLive([&](Record&) { ++count; });
  return count;
}

void Step(float scaledDt, float unscaledDt) {
  TweenPool::Get().Step(scaledDt, unscaledDt);
}

void Reset() {
  // No end value is written and no onComplete runs.
  TweenPool::Get().pool.Clear();
}

}  // namespace Tweens

}  // namespace Velmora::Platform
