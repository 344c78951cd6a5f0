// Delayed and repeating calls on game (scaled) time, each belonging to an owner object.
//
// `DelayedCalls::Step` runs once per frame, after routines. A call is due in the first step
// at which the game time (Time::TimeSinceStart) since it was scheduled reaches its delay, by
// the same rule as routines and delayed destruction (FrameTiming.h). A call scheduled during
// a step (from another call) is first looked at in the next step. A call whose owner no longer
// exists is dropped without running; the null owner means none, and such a call always runs.
//
// Repeating calls run at most once per step and keep their phase: with a 1 s interval, a
// 2.5 s frame runs the call once, the missed beats are skipped rather than caught up, and the
// next run comes at the next whole beat of the original schedule. An interval of 0 or less
// runs the call in every step.
//
// Calls may schedule and cancel any call, including themselves.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/ObjectId.h"

namespace Velmora::Platform {

class DelayedCallHandle {
 public:
  DelayedCallHandle() = default;

  void Cancel() const;
  bool IsPending() const;  // scheduled and not yet run (a repeating call until cancelled)

  explicit operator bool() const { return IsPending(); }
  bool operator==(const DelayedCallHandle&) const = default;

 private:
  friend struct DelayedCallPool;
  DelayedCallHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0: never a call
};

namespace DelayedCalls {

DelayedCallHandle After(ObjectId owner, float seconds, std::function<void()> call);
DelayedCallHandle Repeat(ObjectId owner, float firstDelay, float interval,
                         std::function<void()> call);

// Cancels every pending call of `owner`; returns how many.
int Cancel(ObjectId owner);
bool IsPending(ObjectId owner);
int PendingCount();

// Once per frame, from the loop, after Time::BeginFrame.
void Step();

// Drops every call without running it (tests, world swaps).
void Reset();

}  // namespace DelayedCalls

}  // namespace Velmora::Platform
