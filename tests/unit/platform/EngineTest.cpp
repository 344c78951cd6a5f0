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
  EngineFrame() {
    DelayedCalls::Reset();
    Tweens::Reset();
  }
  ~EngineFrame() override {
    DelayedCalls::Reset();
    Tweens::Reset();
  }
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

}  // namespace
}  // namespace Velmora::Platform::Testing
