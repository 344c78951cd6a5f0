// What a benchmarked frame costs beside its time: a world drawn to a counting device (see
// CountingDevice.h) and the per-frame counters the frame benchmarks report.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "support/AllocationCount.h"
#include "CountingDevice.h"
#include "platform/Assets.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace Velmora::Bench {

// A world of its own, current and drawn to a counting device while it lives, with the
// game's assets as the asset root.
struct CountedWorld {
  CountedWorld() {
    Platform::Assets::SetRoot(VELMORA_BENCH_ASSETS);
    Platform::World::MakeCurrent(&world);
    Platform::Renderer::SetDevice(&device);
  }
  ~CountedWorld() {
    Platform::Renderer::SetDevice(nullptr);
    Platform::World::MakeCurrent(nullptr);
  }
  CountedWorld(const CountedWorld&) = delete;
  CountedWorld& operator=(const CountedWorld&) = delete;

  Platform::World world;
  CountingDevice device;
};

// Made once the warm-up frames have run: what the frames from then on cost.
class FrameCost {
 public:
  explicit FrameCost(CountingDevice& device) : device_(device) {
    device.ResetCounts();
    allocationsBefore_ = Testing::Allocations();
  }

  // "allocs/frame" (heap allocations, read before the counters make their own) and
  // "calls/frame" (device calls), averaged over the benchmark's iterations.
  void Report(benchmark::State& state) const {
    const long long allocations = Testing::Allocations() - allocationsBefore_;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["calls/frame"] = benchmark::Counter(static_cast<double>(device_.calls),
                                                       benchmark::Counter::kAvgIterations);
  }

 private:
  CountingDevice& device_;
  long long allocationsBefore_ = 0;
};

}  // namespace Velmora::Bench
