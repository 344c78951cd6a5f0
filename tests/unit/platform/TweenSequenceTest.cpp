/*
 * Checks when the members of a tween sequence run and what pausing or killing the sequence does to
 * them. Note builds callbacks that log the current frame number with a label, and Frames advances
 * that number before stepping the tweens, so the log shows both the frame and the order within it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TweenSequence.h"
#include "support/FreshServices.h"

namespace Velmora::Platform {
namespace {

class TweenSequenceTest : public ::testing::Test, private ::Velmora::Testing::FreshServices {
 protected:

  // Records "<frame> <what>".
  std::function<void()> Note(std::string what) {
    // The frame number is read when the callback runs, not when it is made.
    return [this, what] { events_.push_back(std::to_string(frame_) + " " + what); };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame_;
      Tweens::Step(0.1f, 0.1f);
    }
  }

  int frame_ = 0;
  std::vector<std::string> events_;
};

TEST_F(TweenSequenceTest, AppendJoinIntervalsAndCallbacksRunOnTheirFrames) {
  float c = 0;
  TweenSequence sequence;
  // Joined tweens start with the one appended before them. A fills 0 to 0.2, the interval ends at
  // 0.3, and C runs from there to 0.5. The inserted callback sits at 0.1 and adds no length.
  sequence.Append(Tweens::Timer({}, 0.2f).OnComplete(Note("A")))
      .Join(Tweens::Timer({}, 0.1f).OnComplete(Note("B joined")))
      .AppendInterval(0.1f)
      .AppendCallback(Note("callback"))
      .Append(Tweens::Value({}, 0.f, 1.f, 0.2f, [&](float v) { c = v; }).OnComplete(Note("C")))
      .InsertCallback(0.1f, Note("inserted"))
      .OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);

  Frames(3);
  EXPECT_EQ(c, 0.f);  // C starts after the interval, from its start value
  Frames(5);
  const std::vector<std::string> expected = {"1 B joined", "1 inserted", "2 A",
                                             "3 callback", "5 C",        "5 sequence"};
  EXPECT_EQ(events_, expected);
  EXPECT_EQ(c, 1.f);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenSequenceTest, KillingTheSequenceKillsEveryMember) {
  TweenSequence sequence;
  sequence.Append(Tweens::Timer({}, 0.2f).OnComplete(Note("A")))
      .Append(Tweens::Timer({}, 0.2f).OnComplete(Note("B")))
      .OnComplete(Note("sequence"));
  Frames(1);
  sequence.Pause();
  Frames(5);
  EXPECT_TRUE(events_.empty());
  sequence.Play();
  Frames(1);
  // One frame ran before the pause and five passed during it, so A's second frame is number 7.
  EXPECT_EQ(events_, std::vector<std::string>{"7 A"});

  sequence.Kill();
  Frames(10);
  EXPECT_EQ(events_, std::vector<std::string>{"7 A"});
  EXPECT_FALSE(sequence.IsActive());

  TweenSequence completed;
  completed.Append(Tweens::Timer({}, 0.2f).OnComplete(Note("C")))
      .Append(Tweens::Timer({}, 0.2f).OnComplete(Note("D")))
      .OnComplete(Note("done"));
  // Completing happens inside Kill, without a step: the members finish in sequence order, then the
  // sequence itself, and their entries carry the unchanged frame number 17.
  completed.Kill(true);
  const std::vector<std::string> expected = {"7 A", "17 C", "17 D", "17 done"};
  EXPECT_EQ(events_, expected);
}

}  // namespace
}  // namespace Velmora::Platform
