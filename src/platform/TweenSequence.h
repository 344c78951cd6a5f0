// A short animation made of tweens that run one after another or together:
//
//   TweenSequence(panel.id())
//       .Append(Tweens::Scale(t, 1.1f, 0.15f))
//       .Append(Tweens::Scale(t, 1.0f, 0.1f))
//       .Join(Tweens::Fade(image, 1, 0.1f))
//       .OnComplete([] { ... });
//
// The members are ordinary tweens; the sequence only sets their delays, so add each tween
// in the frame it was created in (a tween counts its delay from its creation). Transform and
// colour members read their start value when they start, so an appended tween continues from
// where the previous one left off. Callbacks are zero-length timers on the sequence's target;
// at equal times they run after the tweens added before them. The sequence object may be
// dropped once built; keep it to kill, pause or play the whole animation.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Tween.h"

namespace Velmora::Platform {

class TweenSequence {
 public:
  explicit TweenSequence(ObjectId target = {}) : target_(target) {}

  // Starts when everything added so far has ended.
  TweenSequence& Append(TweenHandle tween);
  // Starts together with the previous Append (or at 0).
  TweenSequence& Join(TweenHandle tween);
  // Starts `atSeconds` after the sequence's start.
  TweenSequence& Insert(float atSeconds, TweenHandle tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);
  // Runs when the whole sequence has ended, after everything else that ends with it.
  TweenSequence& OnComplete(std::function<void()> callback);

  float Duration() const { return end_; }
  bool IsActive() const;
  // complete: every member jumps to its end and runs its completion, in the order added.
  void Kill(bool complete = false);
  void Pause();
  void Play();

 private:
  void Place(float at, TweenHandle tween);
  void PlaceCompletion();

  ObjectId target_;
  float end_ = 0;
  float lastStart_ = 0;
  std::vector<TweenHandle> members_;
  std::shared_ptr<std::function<void()>> onComplete_;
  TweenHandle completion_;
};

}  // namespace Velmora::Platform
