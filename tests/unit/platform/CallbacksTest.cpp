/*
 * Changes a callback list while it is being called, and uses it with nothing in it or with tokens
 * that match no entry.
 */
#include "platform/Callbacks.h"

#include <gtest/gtest.h>

#include <string>

using Velmora::Platform::Callbacks;

TEST(Callbacks, CallsInSubscriptionOrderAndTakesTheSetWhenTheCallStarts) {
  Callbacks<> list;
  std::string calls;
  Callbacks<>::Token b = 0, late = 0;
  list.Add([&] {
    calls += 'a';
    list.Remove(b);  // still called in this pass
    if (late == 0) late = list.Add([&] { calls += 'L'; });  // first called next pass
  });
  b = list.Add([&] { calls += 'b'; });

  list.Invoke();
  EXPECT_EQ(calls, "ab");
  EXPECT_EQ(list.Count(), 2u);

  calls.clear();
  // The guard on late relies on Add returning a token other than 0, so this second pass adds no
  // further L.
  list.Invoke();
  EXPECT_EQ(calls, "aL");
}

TEST(Callbacks, EmptyListAndUnknownTokensAreHarmless) {
  Callbacks<float> list;
  list.Invoke(1.0f);
  EXPECT_FALSE(list.Remove(42));
  float seen = 0;
  auto t = list.Add([&](float v) { seen += v; });
  list.Invoke(2.5f);
  EXPECT_TRUE(list.Remove(t));
  EXPECT_FALSE(list.Remove(t));
  list.Invoke(2.5f);
  EXPECT_FLOAT_EQ(seen, 2.5f);
  EXPECT_TRUE(list.Empty());
}
