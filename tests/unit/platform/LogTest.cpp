/*
 * Checks that each log write, even of an empty string, becomes one newline-ended line on stderr,
 * and that a nested capture takes lines from the outer one only while it is in scope.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"

namespace Velmora::Platform {
namespace {

TEST(Log, WritesOneLinePerCallToStderr) {
  testing::internal::CaptureStderr();
  Log::Write("LOADING SCENE");
  Log::Write("");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "LOADING SCENE\n\n");
}

TEST(Log, CapturesNestAndRestoreThePreviousSink) {
  Log::ScopedCapture outer;
  Log::Write("one");
  {
    Log::ScopedCapture inner;
    Log::Write("two");
    EXPECT_EQ(inner.Lines(), std::vector<std::string>{"two"});
  }
  Log::Write("three");
  EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"one", "three"}));
}

}  // namespace
}  // namespace Velmora::Platform
