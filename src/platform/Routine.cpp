/*
 * Runs coroutines across frames from one process-wide scheduler. Start() wraps a routine in a task
 * and runs it at once up to its first wait; the await_suspend of a wait records in the task what
 * to wait for, and Step() resumes tasks whose wait is over. A routine awaiting another shares its
 * task with it: the current handle moves to the child and returns to the parent at the child's
 * end. Nothing here locks, so calls must come from one thread.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/FrameTiming.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace Velmora::Platform {

namespace Detail {

struct RoutineTask {
  enum class Wait { None, Frame, Scaled, Unscaled, Until };

  uint64_t id = 0;
  const Component* owner = nullptr;
  Routine root;
  Routine::Handle current;  // the innermost routine of the chain, the one to resume
  Wait wait = Wait::None;
  int64_t frame = 0;
  double since = 0;
  float seconds = 0;
  std::function<bool()> condition;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

}  // namespace Detail

namespace {

using Detail::RoutineTask;

struct Scheduler {
  std::vector<std::unique_ptr<RoutineTask>> tasks;  // start order
  std::unordered_map<uint64_t, RoutineTask*> byId;
  // Live tasks per owner. An entry is erased at zero, so its presence means the owner has
  // something to stop; the pointer serves only as a key.
  std::unordered_map<const Component*, int> ownedCount;
  uint64_t nextId = 1;
  int live = 0;
};

Scheduler& TheScheduler() {
  static Scheduler scheduler;
  return scheduler;
}

// Ends the task but leaves its entry in tasks and byId for Step() or Reset() to remove, so
// references held by callers stay valid. The flag and counts change before the frames die, so
// destructors of the routine's locals see the task as finished and a repeated call returns at
// once.
void Finish(RoutineTask& task) {
  if (task.finished) return;
  Scheduler& s = TheScheduler();
  task.finished = true;
  --s.live;
  if (task.owner) {
    auto it = s.ownedCount.find(task.owner);
    if (it != s.ownedCount.end() && --it->second == 0) s.ownedCount.erase(it);
  }
  task.condition = nullptr;
  // Destroying the root frame destroys the nested routines it awaits, too.
  Routine frames = std::move(task.root);
}

void LogException(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    Log::Write(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Write("Routine stopped by an exception");
  }
}

void Resume(RoutineTask& task) {
  task.wait = RoutineTask::Wait::None;
  task.condition = nullptr;
  task.running = true;
  task.current.resume();
  task.running = false;
  // Tests the root, not current: a nested routine that ends passes control straight to its parent
  // inside the same resume.
  if (task.root.done()) {
    if (auto exception = task.root.handle().promise().exception) LogException(exception);
    Finish(task);
  } else if (task.stopRequested) {
    Finish(task);
  }
}

bool Ready(RoutineTask& task) {
  switch (task.wait) {
    case RoutineTask::Wait::None:
      return true;
    case RoutineTask::Wait::Frame:
      // A wait begun in frame 10 stays closed for the rest of frame 10 and opens at frame 11, even
      // if Step() runs later in frame 10.
      return Time::FrameCount() > task.frame;
    case RoutineTask::Wait::Scaled:
      return Reached(Time::TimeSinceStart() - task.since, task.seconds);
    case RoutineTask::Wait::Unscaled:
      return Reached(Time::UnscaledTime() - task.since, task.seconds);
    case RoutineTask::Wait::Until:
      try {
        return !task.condition || task.condition();
      } catch (...) {
        LogException(std::current_exception());
        Finish(task);
        return false;
      }
  }
  return true;
}

RoutineTask* Suspending(Routine::Handle h) {
  RoutineTask* task = h.promise().task;
  if (task) task->current = h;
  return task;
}

}  // namespace

Routine Routine::promise_type::get_return_object() noexcept {
  return Routine(Handle::from_promise(*this));
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // Without this the next Step() would resume the child, which has already ended.
    if (p.task) p.task->current = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.parent = awaiting;
  child.task = awaiting.promise().task;
  // From here Step() must resume the child; the parent continues only through the child's final
  // awaiter.
  if (child.task) child.task->current = handle_;
  return handle_;
}

void Routine::await_resume() const {
  // Carries a child's exception into the awaiting routine, which may catch it; one that leaves the
  // root is logged by Resume().
  if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* task = Suspending(h)) {
    task->wait = RoutineTask::Wait::Frame;
    task->frame = Time::FrameCount();
  }
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* task = Suspending(h)) {
    task->wait = RoutineTask::Wait::Scaled;
    task->since = Time::TimeSinceStart();
    task->seconds = seconds;
  }
}

void SecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* task = Suspending(h)) {
    task->wait = RoutineTask::Wait::Unscaled;
    task->since = Time::UnscaledTime();
    task->seconds = seconds;
  }
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  if (RoutineTask* task = Suspending(h)) {
    task->wait = RoutineTask::Wait::Until;
    task->condition = condition;
  }
}

namespace Routines {

RoutineHandle Start(Routine routine, const Component* owner) {
  if (!routine || routine.done()) return {};
  Scheduler& s = TheScheduler();
  auto owned = std::make_unique<RoutineTask>();
  RoutineTask& task = *owned;
  task.id = s.nextId++;
  task.owner = owner;
  task.current = routine.handle();
  // Must be set before the first resume, because a wait finds its task through the promise. Moving
  // the Routine afterwards does not move the coroutine frame, so current stays valid.
  task.current.promise().task = &task;
  task.root = std::move(routine);
  s.tasks.push_back(std::move(owned));
  s.byId.emplace(task.id, &task);
  ++s.live;
  if (owner) ++s.ownedCount[owner];
  Resume(task);
  // A routine that ended without waiting gives an empty handle.
  return task.finished ? RoutineHandle{} : RoutineHandle{task.id};
}

bool Stop(RoutineHandle handle) {
  Scheduler& s = TheScheduler();
  auto it = s.byId.find(handle.id);
  if (it == s.byId.end() || it->second->finished) return false;
  RoutineTask& task = *it->second;
  if (task.running) {
    // Its frame is executing: finish it when it next suspends.
    task.stopRequested = true;
  } else {
    Finish(task);
  }
  return true;
}

void StopAll(const Component* owner) {
  Scheduler& s = TheScheduler();
  if (!owner || !s.ownedCount.contains(owner)) return;
  for (std::size_t i = 0; i < s.tasks.size(); ++i) {
    RoutineTask& task = *s.tasks[i];
    if (task.owner == owner && !task.finished) Stop({task.id});
  }
}

bool IsRunning(RoutineHandle handle) {
  Scheduler& s = TheScheduler();
  auto it = s.byId.find(handle.id);
  // A routine told to stop while executing already reads as not running here, though Count()
  // includes it until it suspends.
  return it != s.byId.end() && !it->second->finished && !it->second->stopRequested;
}

int Count() {
  return TheScheduler().live;
}

int CountOwnedBy(const Component* owner) {
  Scheduler& s = TheScheduler();
  auto it = s.ownedCount.find(owner);
  return it == s.ownedCount.end() ? 0 : it->second;
}

void Step() {
  Scheduler& s = TheScheduler();
  // Routines started during this pass have already run to their first wait, so they are left for
  // the next Step().
  const std::size_t count = s.tasks.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineTask& task = *s.tasks[i];
    if (task.finished || task.running) continue;
    if (Ready(task) && !task.finished) Resume(task);
  }
  // Entries are removed only after the loop, so its indices hold; the survivors keep their start
  // order.
  auto dead = std::remove_if(s.tasks.begin(), s.tasks.end(), [&s](const auto& task) {
    if (!task->finished || task->running) return false;
    s.byId.erase(task->id);
    return true;
  });
  s.tasks.erase(dead, s.tasks.end());
}

void Reset() {
  Scheduler& s = TheScheduler();
  for (std::size_t i = 0; i < s.tasks.size(); ++i) Finish(*s.tasks[i]);
  s.tasks.clear();
  s.byId.clear();
  s.ownedCount.clear();
  s.live = 0;
}

}  // namespace Routines

}  // namespace Velmora::Platform
