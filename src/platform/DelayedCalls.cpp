/*
 * Keeps scheduled calls as pooled records and runs the due ones from Step. The functions in
 * DelayedCalls and the handles all work on the single pool behind DelayedCallPool::Get. Cancelling
 * only clears a record's alive flag; Step passes over such records and sweeps the pool once its
 * loop has ended, so calls can cancel each other while it runs.
 */
#include "platform/DelayedCalls.h"

#include <cmath>
#include <utility>

#include "platform/FrameTiming.h"
#include "platform/Log.h"
#include "platform/StepPool.h"
#include "platform/Time.h"

namespace Velmora::Platform {

struct DelayedCallRecord {
  // Starts at 1, so a default handle, with generation 0, does not match a fresh record.
  uint32_t generation = 1;
  bool alive = false;
  bool repeating = false;
  ObjectId owner;
  double since = 0;    // game time when scheduled
  double elapsed = 0;  // game time since then
  double due = 0;      // elapsed time of the next run
  double interval = 0;
  std::function<void()> call;
};

struct DelayedCallPool {
  StepPool<DelayedCallRecord> pool;

  static DelayedCallPool& Get() {
    static DelayedCallPool instance;
    return instance;
  }

  DelayedCallRecord* Find(DelayedCallHandle h) { return pool.Find(h.index_, h.generation_); }

  DelayedCallHandle Create(ObjectId owner, float delay, std::function<void()> call) {
    const auto slot = pool.Create();
    DelayedCallRecord& r = *pool.Find(slot.index, slot.generation);
    r.owner = owner;
    r.since = Time::TimeSinceStart();
    // A negative, infinite or NaN delay becomes 0, which makes the call due in the first step that
    // looks at it.
    r.due = delay > 0 && std::isfinite(delay) ? delay : 0;
    r.call = std::move(call);
    return {slot.index, slot.generation};
  }

  static void Run(DelayedCallRecord& r) {
    if (r.repeating) {
      // Once per step at most: skip the beats this frame jumped over, keep the phase.
      const double late = r.elapsed - r.due;
      // With interval 1 and due 1, a step at elapsed 2.5 is 1.5 late, so due grows by floor(1.5) +
      // 1 = 2 to 3, and beat 2 is skipped. The tolerance counts a lateness just short of a whole
      // interval as whole; otherwise the next due time would be practically now and the same beat
      // would run twice. With interval 0, due simply catches up with elapsed.
      r.due += r.interval > 0 ? r.interval * (std::floor((late + kTimeTolerance) / r.interval) + 1)
                              : late;
    } else {
      // Cleared before the call runs, so a one-shot call is already finished from its own point of
      // view.
      r.alive = false;
    }
    if (r.call) r.call();
  }

  void Step() {
    if (pool.Busy()) {
      Log::Write("DelayedCalls::Step called from a delayed call; ignored");
      return;
    }
    const double now = Time::TimeSinceStart();
    const size_t count = pool.Count();  // calls scheduled from here on count from next step
    {
      StepPool<DelayedCallRecord>::BusyScope scope(pool);
      for (size_t i = 0; i < count; ++i) {
        DelayedCallRecord& r = pool.At(i);
        if (!r.alive) continue;
        // Owners are checked when the step reaches the record, so an object destroyed by an
        // earlier call in the same step no longer gets its own.
        if (!r.owner.IsNull() && !IsAlive(r.owner)) {
          r.alive = false;
          continue;
        }
        // Computed from the start time rather than summed per frame, so rounding errors do not
        // build up.
        r.elapsed = now - r.since;
        if (!Reached(r.elapsed, r.due)) continue;
        // A throwing call is cancelled (a repeating one too), like a throwing routine.
        if (!CallGuarded("Delayed call failed, cancelled", [&] { Run(r); })) r.alive = false;
      }
    }
    pool.Sweep();
  }
};

void DelayedCallHandle::Cancel() const {
  if (DelayedCallRecord* r = DelayedCallPool::Get().Find(*this)) r->alive = false;
}

bool DelayedCallHandle::IsPending() const {
  return DelayedCallPool::Get().Find(*this);
}

namespace DelayedCalls {

DelayedCallHandle After(ObjectId owner, float seconds, std::function<void()> call) {
  return DelayedCallPool::Get().Create(owner, seconds, std::move(call));
}

DelayedCallHandle Repeat(ObjectId owner, float firstDelay, float interval,
                         std::function<void()> call) {
  DelayedCallPool& calls = DelayedCallPool::Get();
  DelayedCallHandle h = calls.Create(owner, firstDelay, std::move(call));
  DelayedCallRecord* r = calls.Find(h);
  // Create makes a one-shot record; it becomes repeating here, before a step can see it.
  r->repeating = true;
  r->interval = interval > 0 && std::isfinite(interval) ? interval : 0;
  return h;
}

int Cancel(ObjectId owner) {
  int cancelled = 0;
  DelayedCallPool::Get().pool.ForEachLive([&](DelayedCallRecord& r) {
    if (r.owner != owner) return;
    r.alive = false;
    ++cancelled;
  });
  return cancelled;
}

bool IsPending(ObjectId owner) {
  bool pending = false;
  DelayedCallPool::Get().pool.ForEachLive(
      [&](DelayedCallRecord& r) { pending = pending || r.owner == owner; });
  return pending;
}

// Calls whose owner has died still count until a step reaches and drops them.
int PendingCount() {
  int count = 0;
  DelayedCallPool::Get().pool.ForEachLive([&](DelayedCallRecord&) { ++count; });
  return count;
}

void Step() {
  DelayedCallPool::Get().Step();
}

void Reset() {
  DelayedCallPool::Get().pool.Clear();
}

}  // namespace DelayedCalls

}  // namespace Velmora::Platform
