/*
 * Lays tweens out on one timeline by setting their delays; after that they run on their own and
 * nothing here steps them. Additions go through Place, which moves the end time out, while
 * lastStart_ remembers where a Join begins. The completion callback rides on a zero-length timer
 * of its own, kept apart from the members.
 */
#include "platform/TweenSequence.h"

#include <algorithm>
#include <utility>

namespace Velmora::Platform {

namespace {

// How long a member runs once started; an endless one counts one loop.
float Span(TweenHandle tween) {
  return tween.Duration() * std::max(tween.Loops(), 1);
}

}  // namespace

// A delay the tween already has is added to its place: put at 0.5 with a delay of 0.2 and two
// loops of 1 s, it starts at 0.7 and end_ becomes at least 2.7. Inactive handles are ignored.
void TweenSequence::Place(float at, TweenHandle tween) {
  if (!tween) return;
  const float start = std::max(at, 0.f) + tween.Delay();
  tween.SetDelay(start);
  end_ = std::max(end_, start + Span(tween));
  members_.push_back(tween);
  PlaceCompletion();
}

// The completion timer is recreated after every addition so it stays the last member in
// creation order and runs after everything that ends in the same step.
void TweenSequence::PlaceCompletion() {
  if (!onComplete_) return;
  // Killed without completing, so replacing the timer does not run the callback early.
  completion_.Kill();
  // The timer shares ownership of the callback, which therefore outlives the sequence object.
  completion_ = Tweens::Timer(target_, 0).SetDelay(end_).OnComplete([f = onComplete_] {
    if (*f) (*f)();
  });
}

TweenSequence& TweenSequence::Append(TweenHandle tween) {
  // Read before Place moves end_, so a following Join starts with this tween and not after it.
  lastStart_ = end_;
  Place(lastStart_, tween);
  return *this;
}

TweenSequence& TweenSequence::Join(TweenHandle tween) {
  Place(lastStart_, tween);
  return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, TweenHandle tween) {
  Place(atSeconds, tween);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  // With end_ at 1, an interval of 0.5 makes the next Append start at 1.5, but a Join still starts
  // at 1.
  lastStart_ = end_;
  end_ += std::max(seconds, 0.f);
  PlaceCompletion();
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(end_, std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  Place(atSeconds, Tweens::Timer(target_, 0).OnComplete(std::move(callback)));
  return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> callback) {
  onComplete_ = std::make_shared<std::function<void()>>(std::move(callback));
  PlaceCompletion();
  return *this;
}

bool TweenSequence::IsActive() const {
  return completion_.IsActive() ||
         std::any_of(members_.begin(), members_.end(), [](TweenHandle h) { return h.IsActive(); });
}

void TweenSequence::Kill(bool complete) {
  // Members go before the completion timer, so a completing kill runs the sequence's own callback
  // last.
  for (TweenHandle h : members_) h.Kill(complete);
  completion_.Kill(complete);
}

void TweenSequence::Pause() {
  for (TweenHandle h : members_) h.Pause();
  completion_.Pause();
}

void TweenSequence::Play() {
  for (TweenHandle h : members_) h.Play();
  completion_.Play();
}

}  // namespace Velmora::Platform
