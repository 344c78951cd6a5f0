// Easing curves for tweens: each maps linear progress 0..1 to eased progress, exactly 0 at
// the start and exactly 1 at the end (Back and Elastic overshoot in between).
#pragma once

#include <cstdint>

namespace Velmora::Platform {

// Scene files store these as integers: add new curves at the end only.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

constexpr bool IsValid(Ease ease) {
  return static_cast<int>(ease) < kEaseCount;
}

// `t` is clamped to [0, 1]. An out-of-range curve value evaluates as the default curve.
float Evaluate(Ease ease, float t);

}  // namespace Velmora::Platform
