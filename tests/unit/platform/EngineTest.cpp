#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/DelayedCalls.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

namespace Velmora::Platform::Testing {
namespace {

using ::testing::ElementsAre;

class EngineFrame : public SceneTest {
 protected:
  void Note(const char* what) { journal.push_back(what); }
};

// Everything that is due in one frame, each service once, in the frame's written order.
TEST_F(EngineFrame, OneFrameRunsItsPhasesInOrder) {
  GameObject& host = world->CreateObject("host");
  host.AddComponent<Recorder>("host");
  GameObject& doomed = world->CreateObject("doomed");
  doomed.AddComponent<Recorder>("doomed");
  Frame();
  Take();

  host.GetComponent<Recorder>()->StartRoutine([](Journal* seen) -> Routine {
    co_await NextFrame{};
    seen->push_back("routine");
  }(&journal));
  DelayedCalls::After(host.id(), 0, [this] { Note("delayed call"); });
  Tweens::Timer(host.id(), 1).OnUpdate([this] { Note("tween"); });
  world->Destroy(doomed, 0.05f);

  Frame();
  EXPECT_THAT(Take(), ElementsAre("host.Update", "doomed.Update", "host.LateUpdate",
                                  "doomed.LateUpdate", "routine", "delayed call", "tween",
                                  "doomed.OnDisable", "doomed.OnDestroy"));
}

// Starts all three timed services from its first Update and notes the frame each one fires.
class Timers : public Component {
 public:
  float delay = 0;
  ObjectRef<GameObject> target;
  int64_t startFrame = -1, routineFrame = -1, callFrame = -1;

  void Update() override {
    if (startFrame >= 0) return;
    startFrame = Time::FrameCount();
    StartRoutine([](Timers* self) -> Routine {
      co_await Seconds{self->delay};
      self->routineFrame = Time::FrameCount();
    }(this));
    DelayedCalls::After(gameObject().id(), delay, [this] { callFrame = Time::FrameCount(); });
    World::Current().Destroy(*target, delay);
  }
};

class DestroyNote : public Component {
 public:
  int64_t* frame = nullptr;
  void OnDestroy() override { *frame = Time::FrameCount(); }
};

// Routines, delayed calls and delayed destruction agree on when a delay has passed: the
// same number of frames after the one that asked, whatever the frame time.
TEST_F(EngineFrame, EveryTimedServiceFiresInTheSameFrame) {
  struct Case {
    float delay, dt, timeScale;
    int64_t framesAfter;
  };
  const Case cases[] = {
      {0.3f, 0.1f, 1, 3},   {1.0f, 1 / 60.0f, 1, 60}, {0.25f, 0.1f, 1, 3},
      {0.5f, 1 / 60.0f, 1, 30}, {2.0f, 1 / 30.0f, 1, 60}, {0.2f, 2.5f, 1, 1},
      {0.3f, 0.1f, 0.5f, 6}, {0, 0.1f, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.delay) + " s at dt " + std::to_string(c.dt) + " scale " +
                 std::to_string(c.timeScale));
    Time::SetTimeScale(c.timeScale);
    Frame(c.dt);  // the clock is already running when the services are asked
    int64_t destroyFrame = -1;
    GameObject& target = world->CreateObject("target");
    target.AddComponent<DestroyNote>().frame = &destroyFrame;
    Timers& timers = world->CreateObject("timers").AddComponent<Timers>();
    timers.delay = c.delay;
    timers.target = target;
    for (int i = 0; i < c.framesAfter + 5; ++i) Frame(c.dt);
    ASSERT_GE(timers.startFrame, 0);
    EXPECT_EQ(timers.routineFrame - timers.startFrame, c.framesAfter);
    EXPECT_EQ(timers.callFrame - timers.startFrame, c.framesAfter);
    EXPECT_EQ(destroyFrame - timers.startFrame, c.framesAfter);
    world->DestroyImmediate(timers.gameObject());
  }
}

}  // namespace
}  // namespace Velmora::Platform::Testing
