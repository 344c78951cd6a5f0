/*
 * Checks delayed calls frame by frame. Each test schedules callbacks that bump counters or append
 * to lists, then steps the frame clock and the scheduler and compares which frames ran what. The
 * clock and the scheduler are static services shared by the tests, while the world supplies the
 * objects that own the calls. A call is tied to its owner's id, so cancelling or destroying the
 * owner is tested alongside delays, repeats and handles.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/DelayedCalls.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/scene/World.h"
#include "support/FreshServices.h"

namespace Velmora::Platform {

namespace {

class DelayedCallsTest : public ::testing::Test, private ::Velmora::Testing::FreshServices {
 protected:

  // A frame of `dt` as far as delayed calls can tell.
  static void Step(float dt) {
    // The clock moves first, so a call whose delay ends within this frame already runs in it.
    Time::BeginFrame(dt);
    DelayedCalls::Step();
  }

  // Runs frames of `dt` and records the frame numbers (from 1) in which `count` went up.
  std::vector<int> FramesWithCalls(const int& count, int frames, float dt) {
    // The count is taken by reference because the callbacks change it inside Step. Two runs in one
    // frame would add a single entry, so this shows which frames had calls, not how many.
    std::vector<int> hits;
    for (int frame = 1; frame <= frames; ++frame) {
      const int before = count;
      Step(dt);
      if (count != before) hits.push_back(frame);
    }
    return hits;
  }

  ObjectId NewTarget() { return world_->CreateObject("target").id(); }
  void DestroyTarget(ObjectId id) { world_->DestroyImmediate(*world_->Resolve(id)); }

  // Must stay declared before owner_, whose initialiser creates an object in this world.
  ScopedWorld world_;
  ObjectId owner_ = NewTarget();
};

TEST_F(DelayedCallsTest, AfterRunsOnceInTheFrameItsDelayIsReached) {
  struct Case {
    float delay, dt;
    int frame;
  };
  // A delay of 0 waits for the next step, which is frame 1. A frame of 2.5 s overshoots 0.2 s and
  // still gives one run. Sixty additions of 1/60 must not slip to frame 61 through rounding.
  const Case cases[] = {{0.3f, 0.1f, 3}, {1, 1 / 60.f, 60}, {0, 0.1f, 1}, {0.2f, 2.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.delay) + " s at dt " + std::to_string(c.dt));
    DelayedCalls::Reset();
    int calls = 0;
    DelayedCallHandle h = DelayedCalls::After(owner_, c.delay, [&] { ++calls; });
    EXPECT_TRUE(h.IsPending());
    // The 20 extra frames would reveal a second run.
    EXPECT_EQ(FramesWithCalls(calls, c.frame + 20, c.dt), std::vector<int>{c.frame});
    EXPECT_FALSE(h.IsPending());
    EXPECT_FALSE(DelayedCalls::IsPending(owner_));
  }
}

TEST_F(DelayedCallsTest, RepeatRunsAtItsFirstDelayThenEveryInterval) {
  int calls = 0;
  DelayedCalls::Repeat(owner_, 0.5f, 1, [&] { ++calls; });
  EXPECT_EQ(FramesWithCalls(calls, 30, 0.1f), (std::vector<int>{5, 15, 25}));
  EXPECT_TRUE(DelayedCalls::IsPending(owner_));
}

// A long frame runs a repeating call once, not once per missed beat, and the later runs stay
// on the original beat (here t = 1, 2, 3, ...: run at 2.5, then at 3 and 4).
TEST_F(DelayedCallsTest, ALongFrameRunsARepeatOnceAndKeepsItsPhase) {
  std::vector<double> runs;
  double now = 0;
  DelayedCalls::Repeat(owner_, 1, 1, [&] { runs.push_back(now); });
  // Time after each frame: 2.5, 2.75, 3, 3.5, 4, 7.2, 7.3, 8. The 3.2 s frame passes beats 5, 6
  // and 7 but gives one run, at 7.2.
  const float frames[] = {2.5f, 0.25f, 0.25f, 0.5f, 0.5f, 3.2f, 0.1f, 0.7f};
  for (float dt : frames) {
    now += dt;
    Step(dt);
  }
  const std::vector<double> expected = {2.5, 3, 4, 7.2, 8};
  ASSERT_EQ(runs.size(), expected.size());
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], expected[i], 1e-5);
}

TEST_F(DelayedCallsTest, CancelByOwnerOrHandleAndFromInsideTheCall) {
  const ObjectId other = NewTarget();
  int mine = 0, theirs = 0, self = 0;
  DelayedCalls::After(owner_, 0.1f, [&] { ++mine; });
  DelayedCalls::Repeat(owner_, 0.1f, 0.1f, [&] { ++mine; });
  DelayedCallHandle single = DelayedCalls::After(other, 0.1f, [&] { ++theirs; });
  DelayedCalls::After(other, 0.2f, [&] { ++theirs; });
  // Declared before the assignment so that the callback can capture it by reference. It is filled
  // by the time the first step runs the call.
  DelayedCallHandle repeat;
  repeat = DelayedCalls::Repeat(other, 0, 0.1f, [&] {
    if (++self == 3) repeat.Cancel();
  });

  EXPECT_EQ(DelayedCalls::Cancel(owner_), 2);
  EXPECT_EQ(DelayedCalls::Cancel(owner_), 0);
  EXPECT_FALSE(DelayedCalls::IsPending(owner_));
  single.Cancel();
  EXPECT_FALSE(single.IsPending());
  for (int i = 0; i < 10; ++i) Step(0.1f);
  EXPECT_EQ(mine, 0);
  // Only the 0.2 s call is left to count, since the handle cancelled the other one without
  // touching its owner's remaining calls.
  EXPECT_EQ(theirs, 1);
  EXPECT_EQ(self, 3);
  EXPECT_FALSE(DelayedCalls::IsPending(other));
}

TEST_F(DelayedCallsTest, ACallWhoseOwnerIsGoneIsDropped) {
  int calls = 0;
  DelayedCalls::After(owner_, 0.2f, [&] { ++calls; });
  DelayedCalls::Repeat(owner_, 0, 0.1f, [&] { ++calls; });
  DelayedCalls::After({}, 0.2f, [&] { calls += 100; });  // no owner: always runs
  Step(0.1f);
  EXPECT_EQ(calls, 1);
  DestroyTarget(owner_);
  for (int i = 0; i < 5; ++i) Step(0.1f);
  // One run from before the owner was destroyed plus 100 from the ownerless call.
  EXPECT_EQ(calls, 101);
  EXPECT_EQ(DelayedCalls::PendingCount(), 0);
}

TEST_F(DelayedCallsTest, CallsScheduledDuringAStepCountFromTheNextStep) {
  std::vector<std::string> events;
  DelayedCalls::After(owner_, 0.1f, [&] {
    events.push_back("first");
    DelayedCalls::After(owner_, 0, [&] { events.push_back("immediate"); });
    DelayedCalls::After(owner_, 0.1f, [&] { events.push_back("next"); });
  });
  Step(0.1f);
  EXPECT_EQ(events, std::vector<std::string>{"first"});
  Step(0.1f);
  const std::vector<std::string> expected = {"first", "immediate", "next"};
  EXPECT_EQ(events, expected);
}

TEST_F(DelayedCallsTest, AThrowingCallIsLoggedAndCancelled) {
  Log::ScopedCapture log;
  int calls = 0;
  DelayedCalls::Repeat(owner_, 0, 0.1f, [&] {
    ++calls;
    throw std::runtime_error("boom");
  });
  int after = 0;
  // Due in the same step as the throwing call, so it shows that the exception does not stop the
  // calls after it.
  DelayedCalls::After(owner_, 0, [&] { ++after; });
  for (int i = 0; i < 3; ++i) Step(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(log.Count("boom"), 1);
}

}  // namespace
}  // namespace Velmora::Platform
