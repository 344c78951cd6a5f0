/*
 * Drives the frame clock by hand and checks its scaled and unscaled readings. BeginFrame takes the
 * real frame length and applies the time scale in force at that moment, so SetTimeScale has to
 * come before the frame it should affect.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/Time.h"
#include "support/FreshServices.h"

namespace Velmora::Platform {
namespace {

class FrameTime : public ::testing::Test, private ::Velmora::Testing::FreshServices {};

TEST_F(FrameTime, ScaledAndUnscaledClocksAdvancePerFrame) {
  EXPECT_EQ(Time::FrameCount(), 0);
  Time::BeginFrame(0.1f);
  Time::SetTimeScale(2);
  Time::BeginFrame(0.1f);
  EXPECT_EQ(Time::FrameCount(), 2);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
  // The first frame ran at scale 1 and the second at 2: 0.1 + 0.2.
  EXPECT_NEAR(Time::TimeSinceStart(), 0.3, 1e-6);
  EXPECT_NEAR(Time::UnscaledTime(), 0.2, 1e-6);
}

TEST_F(FrameTime, LongFramePassesThroughAndBadValuesCountAsZero) {
  Time::BeginFrame(2.5f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 2.5f);
  Time::BeginFrame(-1);
  EXPECT_EQ(Time::DeltaTime(), 0);
  Time::BeginFrame(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Time::DeltaTime(), 0);
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::TimeScale(), 0);
  Time::BeginFrame(1);
  EXPECT_EQ(Time::DeltaTime(), 0);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1);
  // The long frame alone counts: the negative and NaN frames added nothing, and the last second
  // was scaled by zero.
  EXPECT_NEAR(Time::TimeSinceStart(), 2.5, 1e-9);

  Time::Reset();
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(Time::TimeSinceStart(), 0);
}

}  // namespace
}  // namespace Velmora::Platform
