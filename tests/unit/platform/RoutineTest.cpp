/*
 * Tests how routines, coroutines started on a component, are scheduled frame by frame.
 * StartRoutine runs a body at once up to its first co_await, and later Frame() calls resume it
 * when its wait is over. The tests see this through side effects: frame numbers in marks, step
 * counters, and flags set when a coroutine frame dies. The bodies are lambdas that keep their
 * captures in the closure, not in the coroutine frame, so each closure is a named local that must
 * outlive its routine's last step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "SceneTestSupport.h"
#include "platform/Log.h"

namespace Velmora::Platform::Testing {
namespace {

using ::testing::ElementsAre;

// Runs whatever routine a test hands it.
class Host : public Component {};

// Sets a flag when the frame holding it is destroyed.
struct FrameGuard {
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

class RoutineSchedule : public SceneTest {
 protected:
  // Initialized from world, which the base fixture has already set up by the time this member is
  // built.
  Host& host = world->CreateObject("host").AddComponent<Host>();
  // Frame numbers at which the routine passed each step.
  std::vector<int64_t> marks;
  void Mark() { marks.push_back(Time::FrameCount()); }
};

TEST_F(RoutineSchedule, RunsSynchronouslyToFirstAwaitThenOneFramePerNextFrame) {
  auto body = [this]() -> Routine {
    Mark();
    co_await NextFrame{};
    Mark();
    co_await NextFrame{};
    Mark();
  };
  Frame();  // frame 1
  host.StartRoutine(body());
  EXPECT_THAT(marks, ElementsAre(1));
  Frame();
  Frame();
  Frame();
  // The start marks frame 1 and the next two frames resume it once each. The fourth Frame() finds
  // the routine finished, so no mark is added.
  EXPECT_THAT(marks, ElementsAre(1, 2, 3));
  EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineSchedule, SecondsResumeInTheFrameTheTimeIsReached) {
  struct Case {
    float dt;
    float wait;
    int64_t expectedFrames;  // after the frame it was started in
  };
  // With dt 0.1, a wait of 0.25 is unmet at 0.2 and met at 0.3, hence 3 frames. A zero wait still
  // costs one frame, and a 2.5 step covers a wait of 1 in one.
  const Case cases[] = {
      {0.1f, 0.3f, 3}, {0.1f, 0.25f, 3}, {0.1f, 0.0f, 1}, {1 / 60.0f, 0.5f, 30}, {2.5f, 1.0f, 1}};
  for (const Case& c : cases) {
    marks.clear();
    auto body = [this](float wait) -> Routine {
      Mark();
      co_await Seconds{wait};
      Mark();
    };
    Frame(c.dt);
    host.StartRoutine(body(c.wait));
    // The cap of 100 turns a routine that never resumes into a failed ASSERT instead of an endless
    // loop.
    for (int i = 0; i < 100 && marks.size() < 2; ++i) Frame(c.dt);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1] - marks[0], c.expectedFrames) << "dt " << c.dt << " wait " << c.wait;
  }
}

TEST_F(RoutineSchedule, ScaledAndRealtimeWaitsFollowTheirClocks) {
  Time::SetTimeScale(0.5f);
  int scaledAt = 0, realAt = 0;
  auto scaled = [&]() -> Routine {
    co_await Seconds{0.5f};
    scaledAt = static_cast<int>(Time::FrameCount());
  };
  auto real = [&]() -> Routine {
    co_await SecondsRealtime{0.5f};
    realAt = static_cast<int>(Time::FrameCount());
  };
  host.StartRoutine(scaled());
  host.StartRoutine(real());
  for (int i = 0; i < 20; ++i) Frame(0.1f);
  // Each frame adds 0.1 s of real time but 0.05 s of scaled time, so 0.5 s takes 5 frames on one
  // clock and 10 on the other.
  EXPECT_EQ(realAt, 5);
  EXPECT_EQ(scaledAt, 10);
}

TEST_F(RoutineSchedule, NestedRoutinesAndWaitUntil) {
  bool open = false;
  auto inner = [this]() -> Routine {
    Mark();
    co_await NextFrame{};
    Mark();
  };
  auto outer = [&, this]() -> Routine {
    co_await inner();
    Mark();
    co_await WaitUntil{[&] { return open; }};
    Mark();
  };
  host.StartRoutine(outer());
  Frame();  // inner resumes, returns, outer goes on to wait
  Frame();
  Frame();
  EXPECT_THAT(marks, ElementsAre(0, 1, 1));
  open = true;
  Frame();
  EXPECT_THAT(marks, ElementsAre(0, 1, 1, 4));
}

TEST_F(RoutineSchedule, StopsWithDeactivationAndDestructionFreeingFrames) {
  bool outerFreed = false, innerFreed = false;
  int steps = 0;
  auto inner = [&]() -> Routine {
    FrameGuard guard{&innerFreed};
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  };
  auto outer = [&]() -> Routine {
    FrameGuard guard{&outerFreed};
    co_await inner();
  };
  host.StartRoutine(outer());
  Frame();
  host.gameObject().SetActive(false);
  EXPECT_TRUE(outerFreed);
  EXPECT_TRUE(innerFreed);
  // Deactivation frees both frames at once, without a Frame() in between; the counter then shows
  // that nothing resumes.
  const int stepsAtStop = steps;
  Frame();
  EXPECT_EQ(steps, stepsAtStop);

  host.gameObject().SetActive(true);
  bool freed = false;
  auto forever = [&]() -> Routine {
    FrameGuard guard{&freed};
    for (;;) co_await NextFrame{};
  };
  host.StartRoutine(forever());
  EXPECT_EQ(Routines::CountOwnedBy(&host), 1);
  world->Destroy(host.gameObject());
  Frame();
  EXPECT_TRUE(freed);
  EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineSchedule, StopRoutineFromOutsideAndFromItself) {
  int steps = 0;
  auto counting = [&]() -> Routine {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  };
  RoutineHandle handle = host.StartRoutine(counting());
  Frame();
  host.StopRoutine(handle);
  EXPECT_FALSE(Routines::IsRunning(handle));
  Frame();
  EXPECT_EQ(steps, 2);

  RoutineHandle self;
  bool afterStop = false, resumedAgain = false;
  auto selfStopping = [&]() -> Routine {
    // The start runs synchronously, so self is assigned only once this first wait suspends;
    // stopping before it would use an empty handle.
    co_await NextFrame{};
    host.StopRoutine(self);
    afterStop = true;  // runs on until the next suspension
    co_await NextFrame{};
    resumedAgain = true;
  };
  self = host.StartRoutine(selfStopping());
  Frame();
  Frame();
  EXPECT_TRUE(afterStop);
  EXPECT_FALSE(resumedAgain);
  EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineSchedule, ExceptionIsLoggedAndStopsOnlyThatRoutine) {
  Log::ScopedCapture log;
  int other = 0;
  auto failing = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("broken step");
  };
  auto counting = [&]() -> Routine {
    for (;;) {
      ++other;
      co_await NextFrame{};
    }
  };
  host.StartRoutine(failing());
  host.StartRoutine(counting());
  Frame();
  Frame();
  EXPECT_EQ(log.Count("broken step"), 1);
  // One step at the start plus one in each of two frames; the throw in the first of them leaves
  // this routine running.
  EXPECT_EQ(other, 3);
  EXPECT_EQ(Routines::CountOwnedBy(&host), 1);
}

TEST_F(RoutineSchedule, StartOnInactiveObjectIsRefused) {
  Log::ScopedCapture log;
  host.gameObject().SetActive(false);
  bool ran = false;
  auto body = [&]() -> Routine {
    ran = true;
    co_return;
  };
  // The returned handle tests false, and the body does not run even its synchronous first part.
  EXPECT_FALSE(host.StartRoutine(body()));
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.Count("inactive"), 1);
}

}  // namespace
}  // namespace Velmora::Platform::Testing
