/*
 * Checks the tween engine through hand-made steps of scaled and unscaled time. Tweens are
 * registered against a target object's id, advance in Tweens::Step, and report through a setter,
 * OnUpdate and OnComplete, in that order. The tests cover timing, killing, pausing, loops, handles
 * that outlive their tween, and callbacks that change the set of running tweens. The last ones
 * drive transforms, rectangles and colours, where the owning object is the target. Running tweens
 * are shared state, so tests that loop over cases reset them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Colorable.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "support/FreshServices.h"

namespace Velmora::Platform {

namespace {

constexpr float kDt = 0.1f;

class TweenTest : public ::testing::Test, private ::Velmora::Testing::FreshServices {
 protected:

  // Steps whole frames of game time (unscaled time runs at the same rate).
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) Tweens::Step(dt, dt);
  }

  // Frames until `done` turns true; the number of the frame it turned true in.
  int FramesUntil(const bool& done, float dt, int limit = 1000) {
    // Counts from 1 and looks after stepping, so a tween that ends in the first step gives 1. The
    // limit turns one that never ends into -1 instead of a hang.
    for (int frame = 1; frame <= limit; ++frame) {
      Tweens::Step(dt, dt);
      if (done) return frame;
    }
    return -1;
  }

  ObjectId NewTarget() { return world_->CreateObject("target").id(); }
  // Destroys at once, without waiting for the end of the frame. The id must still resolve, because
  // the result is dereferenced.
  void DestroyTarget(ObjectId id) { world_->DestroyImmediate(*world_->Resolve(id)); }

  ScopedWorld world_;
  // Must stay below world_: members are initialised in the order they are declared, and NewTarget
  // creates the object in that world.
  ObjectId target_ = NewTarget();
};

TEST_F(TweenTest, CompletesOnTheFrameTheDurationIsReachedWithTheExactEndValue) {
  struct Case {
    float duration, delay, dt;
    int frame;
  };
  // The frame is delay plus duration over dt, as in (0.3 + 0.2) / 0.1 = 5. Sixty float steps of
  // 1/60 need not add up to exactly 1, so those rows also show that rounding costs no extra frame.
  // A tween of no length still waits for its first step.
  const Case cases[] = {
      {0.3f, 0, 0.1f, 3},    {1.0f, 0, 1 / 60.f, 60}, {0.2f, 0, 1 / 60.f, 12},
      {0.2f, 0.3f, 0.1f, 5}, {0.5f, 1, 1 / 30.f, 45}, {0, 0, 0.1f, 1},
      {0.3f, 0, 2.5f, 1},  // a long frame finishes it at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.duration) + " s after " + std::to_string(c.delay) + " s, dt " +
                 std::to_string(c.dt));
    Tweens::Reset();
    float value = -1;
    int completions = 0;
    bool done = false;
    // 0.7 → 0.1 does not land on 0.1 by lerping in floats; the end must be written as given.
    Tweens::Value(target_, 0.7f, 0.1f, c.duration, [&](float v) { value = v; })
        .SetDelay(c.delay)
        .OnComplete([&] {
          ++completions;
          done = true;
        });
    EXPECT_EQ(FramesUntil(done, c.dt), c.frame);
    EXPECT_EQ(value, 0.1f);
    // Further frames must neither complete it again nor write another value.
    Frames(3, c.dt);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 0.1f);
  }
}

TEST_F(TweenTest, FollowsItsEaseAndStartsWhenItsDelayEnds) {
  std::vector<float> delayed, linear;
  // After two frames 0.2 s have passed, 0.05 beyond the delay, so the tween has 0.05 / 0.4 = 0.125
  // of its course behind it.
  Tweens::Value(target_, 10.f, 20.f, 0.4f, [&](float v) { delayed.push_back(v); }).SetDelay(0.15f);
  Tweens::Value(target_, 0.f, 1.f, 0.4f, [&](float v) {
    linear.push_back(v);
  }).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_TRUE(delayed.empty());
  Frames(1);
  // The frame that ends the delay runs the rest of its time; the default ease is out-quad.
  ASSERT_EQ(delayed.size(), 1u);
  EXPECT_FLOAT_EQ(delayed[0], 10 + 10 * Evaluate(Ease::OutQuad, 0.05f / 0.4f));
  ASSERT_EQ(linear.size(), 2u);
  EXPECT_FLOAT_EQ(linear[0], 0.25f);
  EXPECT_FLOAT_EQ(linear[1], 0.5f);
}

TEST_F(TweenTest, SetterThenOnUpdateThenOnCompleteOnTheLastFrame) {
  std::vector<std::string> events;
  Tweens::Value(target_, 0.f, 1.f, 0.2f,
                [&](float v) { events.push_back("set " + std::to_string(v)); })
      .SetEase(Ease::Linear)
      .OnUpdate([&](float p) { events.push_back("update " + std::to_string(p)); })
      .OnComplete([&] { events.push_back("complete"); });
  // The tween needs two frames; the third is there to show that nothing more is called.
  Frames(3);
  const std::vector<std::string> expected = {"set 0.500000", "update 0.500000", "set 1.000000",
                                             "update 1.000000", "complete"};
  EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, TweensCreatedDuringAStepStartInTheNextStep) {
  std::vector<std::string> events;
  Tweens::Timer(target_, 0.1f).OnComplete([&] {
    events.push_back("first done");
    Tweens::Value(target_, 0.f, 1.f, 0.1f, [&](float) {
      events.push_back("second set");
    }).OnComplete([&] { events.push_back("second done"); });
  });
  // If the new tween joined the step that created it, its 0.1 s would be over at once and all
  // three events would appear here.
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"first done"});
  Frames(1);
  const std::vector<std::string> expected = {"first done", "second set", "second done"};
  EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, KillStopsSilentlyAndKillWithCompleteJumpsToTheEnd) {
  const ObjectId other = NewTarget();
  float a = 0, b = 0, c = 0;
  int aDone = 0, bDone = 0, cDone = 0;
  Tweens::Value(target_, 0.f, 1.f, 1, [&](float v) { a = v; }).OnComplete([&] { ++aDone; });
  Tweens::Value(target_, 0.f, 5.f, 1, [&](float v) { b = v; }).OnComplete([&] { ++bDone; });
  Tweens::Value(other, 0.f, 7.f, 1, [&](float v) { c = v; }).OnComplete([&] { ++cDone; });
  Frames(2);
  const float aBefore = a;

  // Kill returns how many tweens it ended: the two on this target, not the one on the other.
  EXPECT_EQ(Tweens::Kill(target_), 2);
  // Twenty frames are well past the 0.8 s that were left, so a tween that survived would have
  // shown itself, and the other target's tween has time to finish.
  Frames(20);
  EXPECT_EQ(a, aBefore);
  EXPECT_EQ(aDone + bDone, 0);
  EXPECT_FALSE(Tweens::IsTweening(target_));
  EXPECT_EQ(cDone, 1);  // another target is untouched
  EXPECT_EQ(c, 7.f);

  // Completing a tween that is still in its delay writes the end value too.
  Tweens::Value(target_, 0.f, 3.f, 1, [&](float v) { b = v; }).SetDelay(5).OnComplete([&] {
    ++bDone;
  });
  EXPECT_EQ(Tweens::Kill(target_, true), 1);
  EXPECT_EQ(b, 3.f);
  EXPECT_EQ(bDone, 1);
  // The tween was already gone after the completing kill, so a second one finds nothing and cannot
  // run OnComplete twice.
  EXPECT_EQ(Tweens::Kill(target_, true), 0);
  Frames(10);
  EXPECT_EQ(bDone, 1);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesWhereItWas) {
  float value = 0;
  bool done = false;
  TweenHandle h = Tweens::Value(target_, 0.f, 1.f, 0.5f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { done = true; });
  Frames(2);
  Tweens::Pause(target_);
  Frames(10);
  // Two of five frames had run before the pause, which leaves 0.3 s, or three frames, for after
  // Play.
  EXPECT_FLOAT_EQ(value, 0.4f);
  EXPECT_TRUE(Tweens::IsTweening(target_));
  // A paused tween still counts as tweening unless the caller asks for playing ones.
  EXPECT_FALSE(Tweens::IsTweening(target_, /*onlyPlaying=*/true));
  EXPECT_FALSE(h.IsPlaying());
  Tweens::Play(target_);
  EXPECT_EQ(FramesUntil(done, kDt), 3);

  // The same through the handle.
  done = false;
  h = Tweens::Timer(target_, 0.3f).OnComplete([&] { done = true; });
  h.Pause();
  Frames(5);
  h.Play();
  // Paused before its first step, the timer still has its full 0.3 s to run.
  EXPECT_EQ(FramesUntil(done, kDt), 3);
}

TEST_F(TweenTest, IsTweeningCoversDelayedAndRunningTweensAndEndsBeforeOnComplete) {
  EXPECT_FALSE(Tweens::IsTweening(target_));
  // Starts as true, so the false expected later also proves that the callback ran.
  bool tweeningInOnComplete = true;
  Tweens::Timer(target_, 0.2f).SetDelay(0.2f).OnComplete([&] {
    tweeningInOnComplete = Tweens::IsTweening(target_);
  });
  EXPECT_TRUE(Tweens::IsTweening(target_));
  EXPECT_FALSE(Tweens::IsTweening(NewTarget()));
  // Delay and duration together take four frames; after three the timer is half way through its
  // run.
  Frames(3);
  EXPECT_TRUE(Tweens::IsTweening(target_));
  Frames(1);
  EXPECT_FALSE(tweeningInOnComplete);
  EXPECT_FALSE(Tweens::IsTweening(target_));
}

TEST_F(TweenTest, ATweenWhoseTargetIsGoneIsDroppedWithoutCalls) {
  int calls = 0;
  Tweens::Value(target_, 0.f, 1.f, 0.3f, [&](float) {
    ++calls;
  }).OnUpdate([&] {
      ++calls;
    }).OnComplete([&] { ++calls; });
  Tweens::Timer(target_, 1).SetDelay(1).OnComplete([&] { ++calls; });
  Frames(1);
  // One call each from the setter and OnUpdate. The second timer is still in its delay and adds
  // none.
  EXPECT_EQ(calls, 2);
  // Destroy takes effect in EndOfFrame, unlike DestroyTarget, so the step in between still makes
  // its two calls.
  world_->Destroy(*world_->Resolve(target_));
  Frames(1);  // the object exists until the end of the frame
  EXPECT_EQ(calls, 4);
  world_->EndOfFrame();
  Frames(20);
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(Tweens::IsTweening(target_));
  // The timer that was still waiting out its delay has been dropped too.
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // Completing on kill is skipped as well: the end value would land on a dead object.
  const ObjectId doomed = NewTarget();
  Tweens::Timer(doomed, 1).OnComplete([&] { ++calls; });
  DestroyTarget(doomed);
  Tweens::Kill(doomed, true);
  EXPECT_EQ(calls, 4);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndOnTheLastLoopsEnd) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> expected;  // one value per frame, 0.2 s loops at 0.1 s frames
  };
  // Each loop takes two frames. Restart jumps back to the start value, while Yoyo runs every
  // second loop backwards, so an even number of loops finishes at the start value, 0, and an odd
  // number at 1.
  const Case cases[] = {
      {LoopType::Restart, 2, {0.5f, 1, 0.5f, 1}},
      {LoopType::Yoyo, 2, {0.5f, 1, 0.5f, 0}},
      {LoopType::Yoyo, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loops) + " loops");
    Tweens::Reset();
    std::vector<float> values;
    int done = 0;
    Tweens::Value(target_, 0.f, 1.f, 0.2f, [&](float v) { values.push_back(v); })
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++done; });
    // Stops one frame short of the end. Of the three frames that follow, the first completes the
    // tween and the other two must add no values, which the size check would show.
    Frames(static_cast<int>(c.expected.size()) - 1);
    EXPECT_EQ(done, 0);
    Frames(3);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(values.size(), c.expected.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-5);
  }

  // Endless loops never complete on their own; a completing kill ends at the end value.
  float value = 0;
  bool done = false;
  // A loop count of -1 means endless. A hundred frames are 10 s, over thirty rounds of 0.3 s.
  TweenHandle endless = Tweens::Value(target_, 0.f, 4.f, 0.3f, [&](float v) { value = v; })
                            .SetLoops(-1)
                            .OnComplete([&] { done = true; });
  Frames(100);
  EXPECT_FALSE(done);
  endless.Kill(true);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 4.f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStands) {
  bool scaledDone = false, unscaledDone = false;
  Tweens::Timer(target_, 0.3f).OnComplete([&] { scaledDone = true; });
  // SetUpdate(true) moves the timer onto the second argument of Step, the unscaled time. The
  // scaled argument stays at 0 here, as when the game is halted.
  Tweens::Timer(target_, 0.3f).SetUpdate(true).OnComplete([&] { unscaledDone = true; });
  for (int i = 0; i < 3; ++i) Tweens::Step(0, 0.1f);
  EXPECT_TRUE(unscaledDone);
  EXPECT_FALSE(scaledDone);
}

TEST_F(TweenTest, HandlesGoEmptyWhenTheirTweenEndsEvenAfterTheRecordIsReused) {
  TweenHandle first = Tweens::Timer(target_, 0.1f);
  EXPECT_TRUE(first.IsActive());
  EXPECT_FLOAT_EQ(first.Duration(), 0.1f);
  Frames(1);
  EXPECT_FALSE(first);

  bool secondDone = false;
  TweenHandle second = Tweens::Timer(target_, 0.2f).OnComplete([&] { secondDone = true; });
  // The first handle is stale by now. Its calls must do nothing, even if the new timer took over
  // the same record: a kill, a delay of 10 s or a pause that got through would keep the second
  // from finishing in two frames. Setters on an empty handle can still be chained.
  first.Kill();
  first.SetDelay(10).Pause();
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_EQ(FramesUntil(secondDone, kDt), 2);
  EXPECT_NE(first, second);
}

TEST_F(TweenTest, CallbacksMayKillTweensIncludingTheirOwn) {
  const ObjectId other = NewTarget();
  std::vector<std::string> events;
  // Declared before the tween is made so that the callback can refer to it; by the time the
  // callback runs, the handle has been assigned.
  TweenHandle self;
  self = Tweens::Timer(target_, 1).OnUpdate([&] {
    events.push_back("self update");
    self.Kill();
  });
  self.OnComplete([&] { events.push_back("self complete"); });
  Tweens::Timer(target_, 1).OnUpdate([&] {
    events.push_back("killer update");
    Tweens::Kill(other, true);
  });
  Tweens::Timer(other, 1).OnUpdate([&] { events.push_back("victim update"); }).OnComplete([&] {
    events.push_back("victim complete");
  });
  Frames(3);
  // A completing kill finishes the way the last frame would: end value, OnUpdate, OnComplete.
  const std::vector<std::string> expected = {"self update",     "killer update", "victim update",
                                             "victim complete", "killer update", "killer update"};
  EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, AThrowingCallbackDropsOnlyItsOwnTween) {
  Log::ScopedCapture log;
  int updates = 0;
  Tweens::Timer(target_, 1).OnUpdate([] { throw std::runtime_error("boom"); });
  Tweens::Timer(target_, 1).OnUpdate([&] { ++updates; });
  // The first step drops the throwing tween, so its message is logged once over three frames,
  // while the other has most of its second left and stays active.
  Frames(3);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(log.Count("boom"), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

// A colour-carrying component, as sprite renderers, texts and images are.
class Tint : public Component, public Colorable {
 public:
  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override {
    color = c;
    ++writes;
  }
  // The tests below work out their halfway colours from these channels, so changing one changes
  // the numbers expected there.
  Color color{0.2f, 0.4f, 0.6f, 1};
  int writes = 0;
};

TEST_F(TweenTest, TransformTweensWriteLocalScaleLocalPositionOrWorldPosition) {
  GameObject& parent = world_->CreateObject("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = world_->CreateObject("child", &parent.transform());
  Transform& t = child.transform();

  Tweens::Scale(t, 3, 0.2f);
  Tweens::LocalMove(t, {1, 2, 0}, 0.2f);
  Frames(2);
  EXPECT_EQ(t.localScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(t.localPosition(), (Vec3{1, 2, 0}));
  // The parent's scale and position apply to the local end value: 10 + 2 × 1 = 12 and 2 × 2 = 4.
  EXPECT_EQ(t.position(), (Vec3{12, 4, 0}));

  // The target is given in world space, so the parent's offset and scale must not shift it. Half
  // way from (12, 4) to (5, 5) is (8.5, 4.5).
  Tweens::Move(t, {5, 5, 0}, 0.2f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_EQ(t.position(), (Vec3{8.5f, 4.5f, 0}));  // halfway in world space
  Frames(1);
  EXPECT_EQ(t.position(), (Vec3{5, 5, 0}));
  EXPECT_FALSE(Tweens::IsTweening(child.id()));
}

TEST_F(TweenTest, PropertyTweensStartFromTheValueWhenTheyStart) {
  Transform& t = world_->Resolve(target_)->transform();
  t.SetLocalScale({1, 1, 1});
  // Chained through OnComplete: the second starts where the first ended.
  Tweens::Scale(t, 2, 0.2f).OnComplete([&] { Tweens::Scale(t, 0, 0.2f); });
  Frames(2);
  EXPECT_EQ(t.localScale().x, 2.f);
  Frames(1);
  EXPECT_FLOAT_EQ(t.localScale().x, 2 - 2 * Evaluate(kDefaultEase, 0.5f));

  // A delayed tween reads its start when the delay ends, not when it was made.
  t.SetLocalPosition({0, 0, 0});
  Tweens::LocalMove(t, {0, 10, 0}, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear);
  Frames(1);
  // Moved during the delay, which ends in the next frame. The tween then covers half the way from
  // 4 to 10 and is at 7; a start read at creation would have given 5.
  t.SetLocalPosition({0, 4, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(t.localPosition().y, 7);
}

TEST_F(TweenTest, AnchoredMovesReachTheirEndAndOneAxisLeavesTheOther) {
  RectTransform& rect = world_->Resolve(target_)->AddComponent<RectTransform>();
  rect.SetAnchoredPosition({3000, -40});
  Tweens::AnchoredMove(rect, {0, -40}, 0.5f);
  Frames(5);
  EXPECT_EQ(rect.anchoredPosition(), (Vec2{0, -40}));

  Tweens::AnchoredMoveY(rect, 60, 0.2f).SetEase(Ease::Linear);
  Frames(1);
  // Half way from -40 to 60.
  EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 10);
  // The tween must leave x alone at each write. Had it stored the whole position when it started,
  // its last frame would put x back to 0.
  rect.SetAnchoredPosition({25, rect.anchoredPosition().y});  // a layout moves x meanwhile
  Frames(1);
  EXPECT_EQ(rect.anchoredPosition(), (Vec2{25, 60}));
}

TEST_F(TweenTest, ColorTweensAllChannelsAndFadeOnlyAlpha) {
  Tint& tint = world_->Resolve(target_)->AddComponent<Tint>();
  Tweens::Fade(tint, 0, 0.2f).SetEase(Ease::Linear);
  Frames(1);
  tint.color.r = 0.9f;  // another writer between frames keeps its channel
  Frames(1);
  // Red keeps the 0.9 written between the two frames, because a fade changes alpha on the colour
  // it finds, not on a copy from its start.
  EXPECT_EQ(tint.color, (Color{0.9f, 0.4f, 0.6f, 0}));

  Tweens::Color(tint, {1, 0, 0, 1}, 0.2f).SetEase(Ease::Linear);
  Frames(1);
  // Half way from the faded colour above: red from 0.9 to 1, green from 0.4 to 0, alpha from 0 to
  // 1.
  EXPECT_NEAR(tint.color.r, 0.95f, 1e-6);
  EXPECT_NEAR(tint.color.g, 0.2f, 1e-6);
  EXPECT_NEAR(tint.color.a, 0.5f, 1e-6);
  Frames(1);
  EXPECT_EQ(tint.color, (Color{1, 0, 0, 1}));

  // The component's object is the target: destroying it ends the tween before any write to
  // the freed component.
  EXPECT_FALSE(Tweens::IsTweening(target_));
  Tweens::Fade(tint, 0, 1);
  EXPECT_TRUE(Tweens::IsTweening(target_));
  // From here on the tint reference dangles and must not be used, so the test asks for the number
  // of active tweens instead of the colour.
  DestroyTarget(target_);
  Frames(2);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace Velmora::Platform
