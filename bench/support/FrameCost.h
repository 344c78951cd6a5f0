// What a benchmarked frame costs beside its time: a graphics device that draws nothing and
// counts the batched calls and vertices handed to it (a 1080 × 1920 output, so no GPU time
// is measured), a world drawn to it, and the per-frame counters the frame benchmarks report.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "platform/Assets.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace Velmora::Bench {

class CountingDevice final : public Platform::GraphicsDevice {
 public:
  long long calls = 0;
  long long vertices = 0;

  Platform::TextureInfo LoadSvg(const std::string&, int width) override {
    return {next_++, width, width};
  }
  Platform::TextureInfo CreateTexture(int w, int h) override { return {next_++, w, h}; }
  bool UpdateTexture(Platform::TextureId, const Platform::PixelRect&, const uint8_t*,
                     int) override {
    return true;
  }
  void DestroyTexture(Platform::TextureId) override {}
  void OutputSize(int& w, int& h) const override {
    w = 1080;
    h = 1920;
  }
  void Clear(const Platform::Color&) override {}
  void SetClipRect(const Platform::PixelRect*) override {}
  void DrawGeometry(Platform::TextureId, const Platform::Vertex*, int vertexCount, const int*,
                    int) override {
    ++calls;
    vertices += vertexCount;
  }
  Platform::TextureInfo CreateRenderTarget(int w, int h) override { return {next_++, w, h}; }
  bool SetRenderTarget(Platform::TextureId) override { return true; }
  void Fill(const Platform::PixelRect&, const Platform::Color&) override {}
  void Compose(Platform::TextureId, Platform::ComposeMode, const Platform::PixelRect&) override {}
  void Present() override {}
  bool SetVSync(bool) override { return false; }
  bool ReadPixels(Platform::PixelImage&) override { return false; }
  std::string name() const override { return "counting"; }

  // Warm-up frames do not count.
  void ResetCounts() { calls = vertices = 0; }

 private:
  Platform::TextureId next_ = 1;
};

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
    allocationsBefore_ = Allocations();
  }

  // "allocs/frame" (heap allocations, read before the counters make their own) and
  // "calls/frame" (device calls), averaged over the benchmark's iterations.
  void Report(benchmark::State& state) const {
    const long long allocations = Allocations() - allocationsBefore_;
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
