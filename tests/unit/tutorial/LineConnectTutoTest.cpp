// The line-connect hand's three phases, stepped through the game's per-frame dispatcher at
// a steady 1/60 s.
#include "tutorial/LineConnectTuto.h"

#include <gtest/gtest.h>

#include "core/EventHandler.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "support/FreshGame.h"

namespace Velmora {
namespace {

using Phase = LineConnectTuto::Phase;
constexpr float kFrame = 1.0f / 60;

// Builds two nodes and a hand that travels between them, and steps the world by fixed frames.
// FreshGame is a base class, so it is constructed before world_ and destroyed after it. The raw
// pointers own nothing; the objects belong to the world.
class LineConnectTutoTest : public ::testing::Test, private Testing::FreshGame {
 protected:
  LineConnectTutoTest() {
    // The hand gets its frames through the OnUpdateCalled list of EventHandler, so this component
    // has to be in the world before frames are run.
    world_->CreateObject("EventHandler").AddComponent<EventHandler>();
    from_ = &world_->CreateObject("Node1");
    to_ = &world_->CreateObject("Node2");
    from_->transform().SetLocalPosition(Platform::Vec3(1, 2, 0));
    to_->transform().SetLocalPosition(Platform::Vec3(4, 6, 0));
    hand_ = &world_->CreateObject("Hand");
    tuto_ = &hand_->AddComponent<LineConnectTuto>();
    // The nodes are set before Init because the hand must already stand on the first one when Init
    // returns, before any frame has run.
    tuto_->node1 = &from_->transform();
    tuto_->node2 = &to_->transform();
    tuto_->Init();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Platform::RunFrame(world_.world(), kFrame);
  }
  Platform::Vec3 HandAt() const { return hand_->transform().position(); }
  float HandScale() const { return hand_->transform().localScale().x; }

  Platform::ScopedWorld world_;
  Platform::GameObject* from_ = nullptr;
  Platform::GameObject* to_ = nullptr;
  Platform::GameObject* hand_ = nullptr;
  LineConnectTuto* tuto_ = nullptr;
};

TEST_F(LineConnectTutoTest, EachPhaseEndsOnItsOwnFrameAndHandsOverToTheNext) {
  EXPECT_EQ(tuto_->phase(), Phase::ScaleUp);
  EXPECT_EQ(HandScale(), 0);
  EXPECT_EQ(HandAt(), from_->transform().position());
  struct Step {
    Phase phase;
    int lastFrame;  // the frame on which it reaches its end
  };
  // 0.7 s and 3 s at 60 frames a second.
  for (const Step s : {Step{Phase::ScaleUp, 42}, Step{Phase::Move, 180},
                       Step{Phase::ScaleDown, 42}, Step{Phase::ScaleUp, 42}}) {
    ASSERT_EQ(tuto_->phase(), s.phase);
    // 0.7 s x 60 = 42 frames and 3 s x 60 = 180. Stopping one short and then adding one catches a
    // phase that ends early as well as one that ends late.
    Frames(s.lastFrame - 1);
    EXPECT_EQ(tuto_->phase(), s.phase) << "one frame before its end";
    EXPECT_LT(tuto_->currentTime, 1);
    Frames(1);
    EXPECT_NE(tuto_->phase(), s.phase) << "on its last frame";
    EXPECT_EQ(tuto_->currentTime, 0);
    // A phase has to take its listener off the list when it hands over. If it stayed, two phases
    // would move the hand in the same frame.
    EXPECT_EQ(EventHandler::OnUpdateCalled.Count(), 1u) << "one phase at a time";
  }
}

TEST_F(LineConnectTutoTest, ValuesFollowEachPhaseAndTheMoveReadsTheNodesEveryFrame) {
  Frames(21);  // half the scale-up
  EXPECT_NEAR(HandScale(), 0.5f, 1e-3f);
  Frames(21);
  ASSERT_EQ(tuto_->phase(), Phase::Move);
  // Halfway from (1, 2) to (4, 6) is x = 1 + 3 / 2 = 2.5 and y = 2 + 4 / 2 = 4.
  Frames(90);  // half the move
  EXPECT_NEAR(HandAt().x, 2.5f, 1e-3f);
  EXPECT_NEAR(HandAt().y, 4.0f, 1e-3f);
  // The target moves: the path bends towards its new place at once.
  to_->transform().SetLocalPosition(Platform::Vec3(1, 12, 0));
  Frames(1);
  // This is frame 91 of the 180 in the move. The target now has the same x as the first node, so x
  // is 1 at once, and y is 2 + 10 x 91 / 180, about 7.06.
  const float t = 91.0f / 180;
  EXPECT_NEAR(HandAt().x, 1.0f, 1e-3f);
  EXPECT_NEAR(HandAt().y, 2 + 10 * t, 1e-3f);
  Frames(89);
  ASSERT_EQ(tuto_->phase(), Phase::ScaleDown);
  Frames(21);
  EXPECT_NEAR(HandScale(), 0.5f, 1e-3f);
  Frames(21);
  // Back on the first node, invisible, ready to grow again.
  EXPECT_EQ(tuto_->phase(), Phase::ScaleUp);
  EXPECT_EQ(HandScale(), 0);
  EXPECT_EQ(HandAt(), from_->transform().position());
}

TEST_F(LineConnectTutoTest, RemovalInAnyPhaseLeavesNothingOnTheFrameList) {
  // The counts end inside the scale-up, the move and the scale-down: frame 10, frame 100 after the
  // first 42, and frame 5 after 42 + 180.
  for (int frames : {10, 42 + 100, 42 + 180 + 5}) {
    // The first round uses the hand from the fixture. Later rounds find hand_ null and build a new
    // one, again with the nodes set before Init.
    if (!hand_) {
      hand_ = &world_->CreateObject("Hand");
      tuto_ = &hand_->AddComponent<LineConnectTuto>();
      tuto_->node1 = &from_->transform();
      tuto_->node2 = &to_->transform();
      tuto_->Init();
    }
    Frames(frames);
    ASSERT_NE(tuto_->phase(), Phase::None) << frames;
    // The reference can report that the object is gone, which the raw pointer cannot.
    Platform::ObjectRef<Platform::GameObject> hand(hand_);
    tuto_->DestroyThisObject();
    EXPECT_TRUE(tuto_->isDestroy);
    // The listener must be off the list as soon as the call returns, while the object itself is
    // expected to be gone only after the next frame.
    EXPECT_TRUE(EventHandler::OnUpdateCalled.Empty()) << frames;
    Frames(1);
    EXPECT_FALSE(hand.Get()) << frames;
    hand_ = nullptr;
  }
}

}  // namespace
}  // namespace Velmora
