// A frame with particle bursts running: 32 bursts of 48 particles on the canvas, each
// played again as soon as it dies out, so blocks are handed back and claimed every few
// frames. The frame is the engine's whole step (updates, the pool's one pass, drawing to a
// device that only counts). Goal: no heap allocation once warm, and one device call per
// burst picture however many bursts play. "particles" is the live count in the last frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "AllocationCount.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/particles/ParticlePool.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {
namespace {

class CountingDevice final : public GraphicsDevice {
 public:
  long long calls = 0;

  TextureInfo LoadSvg(const std::string&, int width) override { return {next_++, width, width}; }
  TextureInfo CreateTexture(int w, int h) override { return {next_++, w, h}; }
  bool UpdateTexture(TextureId, const PixelRect&, const uint8_t*, int) override { return true; }
  void DestroyTexture(TextureId) override {}
  void OutputSize(int& w, int& h) const override {
    w = 1080;
    h = 1920;
  }
  void Clear(const Color&) override {}
  void SetClipRect(const PixelRect*) override {}
  void DrawGeometry(TextureId, const Vertex*, int, const int*, int) override { ++calls; }
  TextureInfo CreateRenderTarget(int w, int h) override { return {next_++, w, h}; }
  bool SetRenderTarget(TextureId) override { return true; }
  void Fill(const PixelRect&, const Color&) override {}
  void Compose(TextureId, ComposeMode, const PixelRect&) override {}
  void Present() override {}
  bool SetVSync(bool) override { return false; }
  bool ReadPixels(PixelImage&) override { return false; }
  std::string name() const override { return "counting"; }

 private:
  TextureId next_ = 1;
};

void BM_ParticleBurstFrame(benchmark::State& state) {
  Assets::SetRoot(VELMORA_BENCH_ASSETS);
  World world;
  World::MakeCurrent(&world);
  CountingDevice device;
  Renderer::SetDevice(&device);
  ParticlePool::Instance().Reset();

  world.CreateObject("Main Camera").AddComponent<Camera>();
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  std::vector<ParticleSystem*> bursts;
  for (int i = 0; i < 32; ++i) {
    GameObject& object = world.CreateObject("burst", &canvas.transform());
    object.AddComponent<RectTransform>();
    object.transform().SetLocalPosition(
        {static_cast<float>(i % 4) * 200 - 300, static_cast<float>(i / 4) * 200 - 700, 0});
    auto& burst = object.AddComponent<ParticleSystem>();
    burst.sprite = Sprite("art/cell_burst.svg");
    burst.burstCount = 48;
    burst.minLifetime = 0.3f;
    burst.maxLifetime = 0.8f;
    bursts.push_back(&burst);
  }
  auto replay = [&] {
    for (ParticleSystem* burst : bursts) {
      if (!burst->IsAlive()) burst->Play();
    }
  };
  for (int i = 0; i < 120; ++i) {  // warm: textures made, buffers grown, blocks claimed
    replay();
    RunFrame(world, 1.0f / 60);
  }

  device.calls = 0;
  const int growths = ParticlePool::Instance().growths();
  const long long before = Bench::Allocations();
  if (std::getenv("TRACE_ALLOCS")) Bench::TraceNextAllocations(6);
  for (auto _ : state) {
    replay();
    RunFrame(world, 1.0f / 60);
  }
  const long long allocations = Bench::Allocations() - before;  // before the counters' own
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["calls/frame"] =
      benchmark::Counter(static_cast<double>(device.calls), benchmark::Counter::kAvgIterations);
  state.counters["pool growths"] = ParticlePool::Instance().growths() - growths;
  int live = 0;
  for (ParticleSystem* burst : bursts) live += burst->particleCount();
  state.counters["particles"] = live;

  Renderer::SetDevice(nullptr);
  World::MakeCurrent(nullptr);
  ParticlePool::Instance().Reset();
}
BENCHMARK(BM_ParticleBurstFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace Velmora::Platform
