/*
 * Checks that readiness reaches a listener through Tick alone and once for each registration; the
 * Initialize and SetReadyListener calls here leave the counter unchanged.
 */
#include <gtest/gtest.h>

#include "platform/PublisherSdk.h"

namespace Velmora::Platform {
namespace {

TEST(PublisherSdk, ReportsReadyOnceOnTheFirstTickAfterInitialize) {
  PublisherSdk& sdk = PublisherSdk::Instance();
  // Instance is shared across the process, so the test starts from Shutdown and ends with it.
  sdk.Shutdown();
  int calls = 0;
  sdk.SetReadyListener([&] { ++calls; });

  sdk.Tick();
  EXPECT_EQ(calls, 0) << "not before Initialize";
  sdk.Initialize();
  EXPECT_EQ(calls, 0) << "not during Initialize";
  EXPECT_FALSE(sdk.IsReady());
  sdk.Tick();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(sdk.IsReady());
  sdk.Initialize();
  for (int frame = 0; frame < 3; ++frame) sdk.Tick();
  EXPECT_EQ(calls, 1);
  sdk.Shutdown();
}

TEST(PublisherSdk, ListenerRegisteredWhenReadyIsCalledOnTheNextTick) {
  PublisherSdk sdk;
  sdk.Initialize();
  sdk.Tick();
  int calls = 0;
  sdk.SetReadyListener([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  sdk.Tick();
  sdk.Tick();
  EXPECT_EQ(calls, 1);
}

TEST(PublisherSdk, ListenerThatTicksIsNotCalledAgain) {
  PublisherSdk sdk;
  int calls = 0;
  sdk.SetReadyListener([&] {
    ++calls;
    // This Tick runs inside the callback; a listener still pending here would recurse and push
    // calls past 1.
    sdk.Tick();
  });
  sdk.Initialize();
  sdk.Tick();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Velmora::Platform
