// The once-a-second store flush of a steady game, with the listeners the game adds on its
// own thread (its node records, its pending node levels): it allocates nothing, and a flush
// made on another thread (the system's, going to the background) leaves them out.
#include <gtest/gtest.h>

#include <thread>

#include "platform/Prefs.h"
#include "support/AllocationCount.h"
#include "support/FreshGame.h"
#include "support/MemoryStore.h"

namespace Velmora {
namespace {

class SteadyFlush : public ::testing::Test, private Testing::FreshGame {
 protected:
  Testing::ScopedMemoryStore store_;
};

TEST_F(SteadyFlush, AGameThreadListenerRunsOnItsThreadOnlyAndCostsNoAllocation) {
  int runs = 0;
  const auto token = Platform::Prefs::AddBeforeFlushOnThisThread([&runs] { ++runs; });
  ASSERT_TRUE(Platform::Prefs::Flush());  // the per-thread buffers take their room
  ASSERT_EQ(runs, 1);

  const long long before = Testing::Allocations();
  for (int second = 0; second < 10; ++second) ASSERT_TRUE(Platform::Prefs::Flush());
  EXPECT_EQ(Testing::Allocations() - before, 0);
  EXPECT_EQ(runs, 11);

  std::thread([] { Platform::Prefs::Flush(); }).join();
  EXPECT_EQ(runs, 11) << "not on the system's thread";
  Platform::Prefs::RemoveBeforeFlush(token);
}

}  // namespace
}  // namespace Velmora
