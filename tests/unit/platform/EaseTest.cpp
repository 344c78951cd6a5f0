/*
 * Samples the easing curves through Evaluate, which maps a tween's progress to an eased value. One
 * test holds every curve to the same end points, one compares chosen curves with values worked out
 * by hand, and the others check overshoot, the ordering of in and out curves, and the fallback for
 * an invalid value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Ease.h"

namespace Velmora::Platform {
namespace {

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
  // Walks the enum by number, so the values must run from 0 to kEaseCount - 1 without gaps. A
  // curve added that way is covered here at once.
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE("ease " + std::to_string(i));
    // Exact comparison on purpose: a tween must land on its end value, not just near it.
    EXPECT_EQ(Evaluate(ease, 0), 0.f);
    EXPECT_EQ(Evaluate(ease, 1), 1.f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(ease, 3), 1.f);
    // Near the ends the curves must be close to the ends: a discontinuity at 0 or 1 shows as a
    // jump on the first or last frame of a tween.
    EXPECT_NEAR(Evaluate(ease, 1e-4f), 0, 0.01);
    EXPECT_NEAR(Evaluate(ease, 1 - 1e-4f), 1, 0.01);
  }
}

TEST(Ease, KnownMidpoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // For example, InOutQuad at 0.25 is 2 * 0.25² = 0.125, and OutSine at 1/3 is sin(30°) = 0.5.
  // OutBounce first touches 1 at 1 / 2.75, and InBounce mirrors it.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::OutSine, 1 / 3.f, 0.5f},   {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutQuart, 0.5f, 0.5f},   {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InOutBack, 0.5f, 0.5f},    {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::OutBounce, 1 / 2.75f, 1},  {Ease::InBounce, 1 - 1 / 2.75f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)) + " t " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5);
  }
}

TEST(Ease, BackAndElasticOvershootOutCurvesLeadInCurves) {
  float maxOutBack = 0, minInBack = 0, maxOutElastic = 0;
  for (int i = 1; i < 100; ++i) {
    const float t = i / 100.f;
    maxOutBack = std::max(maxOutBack, Evaluate(Ease::OutBack, t));
    minInBack = std::min(minInBack, Evaluate(Ease::InBack, t));
    maxOutElastic = std::max(maxOutElastic, Evaluate(Ease::OutElastic, t));
    EXPECT_GE(Evaluate(Ease::OutQuad, t), Evaluate(Ease::Linear, t));
    EXPECT_LE(Evaluate(Ease::InQuad, t), Evaluate(Ease::Linear, t));
    EXPECT_GE(Evaluate(Ease::OutBounce, t), 0);
    // The small margin allows for float rounding where the bounce touches 1.
    EXPECT_LE(Evaluate(Ease::OutBounce, t), 1.0001f);
  }
  EXPECT_NEAR(maxOutBack, 1.1, 0.01);  // the usual 10 % overshoot
  EXPECT_LT(minInBack, -0.09f);
  EXPECT_GT(maxOutElastic, 1.3f);
}

TEST(Ease, UnknownValueFallsBackToTheDefaultCurve) {
  const Ease bad = static_cast<Ease>(200);
  EXPECT_FALSE(IsValid(bad));
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_FLOAT_EQ(Evaluate(bad, 0.5f), Evaluate(Ease::OutQuad, 0.5f));
}

}  // namespace
}  // namespace Velmora::Platform
