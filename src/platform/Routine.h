// Routines: C++20 coroutines that resume in later frames.
//
//   Platform::Routine Blink(ObjectRef<GameObject> target) {
//     for (int i = 0; i < 3; ++i) {
//       target->SetActive(false);
//       co_await Platform::Seconds{0.2f};
//       target->SetActive(true);
//       co_await Platform::NextFrame{};
//     }
//   }
//   StartRoutine(Blink(someRef));
//
// Starting a routine runs its body at once, up to its first co_await. After that the
// scheduler resumes it in the routine phase of the frame (Routines::Step, called once
// per frame by the loop after the Update pass):
//   - NextFrame{}           in the routine phase of the next frame;
//   - Seconds{s}            in the first routine phase at which the scaled time since the
//                           await has reached s (FrameTiming.h, the rule delayed calls and
//                           delayed destruction follow too);
//   - SecondsRealtime{s}    the same with unscaled time;
//   - WaitUntil{predicate}  in the first routine phase at which the predicate holds
//                           (not at all if it already holds when awaited);
//   - co_await OtherRoutine(...)  runs the other routine as a nested step and continues
//                           when it ends; an exception in it propagates to the awaiter.
// Each routine is resumed at most once per Step.
//
// A routine belongs to the component that started it and is stopped with it (object
// deactivated or destroyed) or by StopRoutine; stopping destroys its frames at once (or,
// when it stops itself, as soon as it next suspends). An exception escaping a routine
// is logged and stops that routine. Everything runs on the main thread.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace Velmora::Platform {

namespace Detail {
struct RoutineTask;
}

class Routine {
 public:
  struct promise_type {
    Detail::RoutineTask* task = nullptr;
    std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
    std::exception_ptr exception;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // False for a default-constructed (or moved-from) routine.
  explicit operator bool() const { return bool(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine inside another one runs it as a nested step.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const;

  Handle handle() const { return handle_; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Scaled seconds.
struct Seconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Unscaled (real) seconds.
struct SecondsRealtime {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return !condition || condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Names a started routine so it can be stopped. The null handle (id 0) names nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Component;

// The scheduler. Components use Component::StartRoutine; these are for the loop, for
// services without a component and for tests.
namespace Routines {

// Starts `routine`, running it up to its first co_await. `owner` (may be null) is the
// component the routine belongs to. Returns the null handle if it finished at once.
RoutineHandle Start(Routine routine, const Component* owner = nullptr);
// Stops a routine; false when it had already ended or was stopped.
bool Stop(RoutineHandle handle);
void StopAll(const Component* owner);
bool IsRunning(RoutineHandle handle);
// Routines not yet ended.
int Count();
int CountOwnedBy(const Component* owner);

// Resumes the routines whose wait is over, in the order they were started.
void Step();

// Stops everything (tests, shutdown).
void Reset();

}  // namespace Routines

}  // namespace Velmora::Platform
