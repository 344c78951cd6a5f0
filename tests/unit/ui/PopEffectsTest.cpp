// The rise and the fade of a pop, stepped through the game's per-frame dispatcher.
#include <gtest/gtest.h>

#include "app/GameComponents.h"
#include "core/EventHandler.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/FadeObject.h"
#include "support/FreshGame.h"
#include "ui/MoveUp.h"

namespace Velmora {
namespace {

// Steps MoveUp and FadeObject frame by frame in a small world that holds the dispatcher and one
// pop starting at (10, 20, 0). The dispatcher object is created before any effect, because Init
// puts an effect's step on EventHandler::OnUpdateCalled and each frame then drives it from there.
// The tests end by checking that this shared event is empty, which shows that finished or
// destroyed effects have left it.
class PopEffects : public ::testing::Test, private Testing::FreshGame {
 protected:
  PopEffects() {
    world_->CreateObject("EventHandler").AddComponent<EventHandler>();
    pop_ = &world_->CreateObject("Pop");
    pop_->transform().SetLocalPosition(Platform::Vec3(10, 20, 0));
  }
  // A quarter second is exact in binary, so the time sums below are exact too.
  void Frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) Platform::RunFrame(world_.world(), dt);
  }

  Platform::ScopedWorld world_;
  Platform::GameObject* pop_ = nullptr;
};

// The target is a distance from the start, not a height: with 40 given, the pop goes from 20 to 60
// and stands at 40 halfway. With none given it rises by 100, from 20 to 120, and passes 70.
TEST_F(PopEffects, MoveUpRisesLinearlyAndEndsExactlyAtItsTargetSwitchedOff) {
  struct Case {
    bool targetGiven;
    float targetY;
    float endY;
  };
  for (const Case c : {Case{false, 0, 120}, Case{true, 40, 60}}) {
    // The first case leaves the pop switched off at its end height, so both are put back before
    // the second.
    pop_->SetActive(true);
    pop_->transform().SetLocalPosition(Platform::Vec3(10, 20, 0));
    // The second case reuses the component, so Init must be able to start a finished move again.
    auto& move = pop_->GetComponent<MoveUp>() ? *pop_->GetComponent<MoveUp>()
                                              : pop_->AddComponent<MoveUp>();
    move.totalTimeToMoveUp = 1;
    move.isTarget_Y_Given = c.targetGiven;
    move.target_Y_Position = c.targetY;
    move.Init();
    Frames(2);
    EXPECT_FLOAT_EQ(pop_->transform().localPosition().y, 20 + (c.endY - 20) / 2);
    EXPECT_FLOAT_EQ(pop_->transform().localPosition().x, 10);
    EXPECT_TRUE(pop_->activeSelf());
    Frames(2);
    EXPECT_FLOAT_EQ(pop_->transform().localPosition().y, c.endY);
    EXPECT_FALSE(pop_->activeSelf());
    EXPECT_TRUE(EventHandler::OnUpdateCalled.Empty());
  }
}

TEST_F(PopEffects, FadeWaitsItsDelayThenCompoundsTheAlphaDownToZeroAndSwitchesOff) {
  auto& image = pop_->AddComponent<Platform::Image>();
  auto& label = world_->CreateObject("Label", &pop_->transform()).AddComponent<Platform::Text>();
  auto& hidden = world_->CreateObject("Hidden", &pop_->transform()).AddComponent<Platform::Text>();
  // This has to come before Init, which gathers the images and texts to fade.
  hidden.gameObject().SetActive(false);
  // A start below 1 shows that the fade scales the alpha an element already has: 0.8 × 0.375 gives
  // 0.3, not 0.375.
  label.color.a = 0.8f;
  auto& fade = pop_->AddComponent<FadeObject>();
  fade.delayTimeToStartFade = 0.5f;
  fade.timeToFade = 1;
  fade.Init();
  ASSERT_EQ(fade.imageList.size(), 1u);
  ASSERT_EQ(fade.textList.size(), 1u);  // inactive children are left alone

  Frames(2);  // 0.5 s: the delay has just run out
  EXPECT_FLOAT_EQ(image.color.a, 1);
  Frames(2);  // 0.25 and 0.5 of the fade: a × 0.75 × 0.5
  EXPECT_FLOAT_EQ(image.color.a, 0.375f);
  EXPECT_FLOAT_EQ(label.color.a, 0.8f * 0.375f);
  EXPECT_TRUE(pop_->activeSelf());
  // The next factors are 0.25 and 0, so 0.375 falls to 0.09375 and then to exactly 0.
  Frames(2);  // 1.5 s in all
  EXPECT_FLOAT_EQ(image.color.a, 0);
  EXPECT_FLOAT_EQ(label.color.a, 0);
  EXPECT_FLOAT_EQ(hidden.color.a, 1);
  EXPECT_FALSE(pop_->activeSelf());
  EXPECT_TRUE(EventHandler::OnUpdateCalled.Empty());
}

TEST_F(PopEffects, EachEffectFinishesAndLeavesTheDispatcherAfterTheOtherSwitchedTheObjectOff) {
  auto& image = pop_->AddComponent<Platform::Image>();
  auto& move = pop_->AddComponent<MoveUp>();
  move.totalTimeToMoveUp = 0.5f;
  auto& fade = pop_->AddComponent<FadeObject>();
  fade.timeToFade = 1;
  move.Init();
  fade.Init();
  // Half a second completes the move, which switches the pop off while the one-second fade is
  // still under way.
  Frames(2);
  EXPECT_FALSE(pop_->activeSelf());
  EXPECT_TRUE(fade.isFading());
  // The fade has to go on counting on an inactive object; if it stopped there, its step would stay
  // on the dispatcher for good.
  Frames(3);
  EXPECT_FALSE(fade.isFading());
  EXPECT_FLOAT_EQ(image.color.a, 0);
  EXPECT_TRUE(EventHandler::OnUpdateCalled.Empty());
}

TEST_F(PopEffects, DestroyingAPopMidwayTakesItsStepsOffTheDispatcher) {
  pop_->AddComponent<MoveUp>().Init();
  auto& fade = pop_->AddComponent<FadeObject>();
  fade.Init();
  Frames(1);
  world_->Destroy(*pop_);
  // Two more seconds of frames would call any step the destroyed pop had left behind.
  Frames(8);
  EXPECT_TRUE(EventHandler::OnUpdateCalled.Empty());
}

}  // namespace
}  // namespace Velmora
