// The game's own work to prepare a busy frame: walking the graphics, sorting them, culling,
// filling the vertex arrays and batching. 10,000 cells (one picture) and 10,000 bursts
// (another) on a 1080 × 1920 output, plus 200 bent lines (half dotted), handed to a device
// that only counts, so no GPU time is included.
//
// Goal: the frame reaches the device in a handful of calls and allocates nothing once
// warm. "allocs/frame" counts heap allocations per frame; "calls/frame" device calls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <tuple>

#include "platform/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

// Every heap allocation of the program is counted. GCC sees the replaced operator delete
// inlined next to library allocations and takes malloc/free for a mismatch, so that
// warning is off for this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace Velmora::Platform {
namespace {

class CountingDevice final : public GraphicsDevice {
 public:
  long long calls = 0;
  long long vertices = 0;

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
  void DrawGeometry(TextureId, const Vertex*, int vertexCount, const int*, int) override {
    ++calls;
    vertices += vertexCount;
  }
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

void BM_RenderPrep(benchmark::State& state) {
  Assets::SetRoot(VELMORA_BENCH_ASSETS);
  World world;
  World::MakeCurrent(&world);
  CountingDevice device;
  Renderer::SetDevice(&device);

  GameObject& eye = world.CreateObject("Main Camera");
  eye.transform().SetLocalPosition({0, 0, -10});
  eye.AddComponent<Camera>().orthographicSize = 9.6f;  // 100 pixels a unit
  for (int i = 0; i < 10000; ++i) {
    const float x = static_cast<float>(i % 100) * 0.1f - 5, y = static_cast<float>(i / 100) * 0.18f - 9;
    for (auto [path, order, dx] : {std::tuple{"art/cell.svg", 1, 0.0f},
                                   std::tuple{"art/icon_dna.svg", 2, 0.03f}}) {
      GameObject& object = world.CreateObject("sprite");
      object.transform().SetLocalPosition({x + dx, y + dx, 0});
      SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
      sprite.sprite = Sprite(path);
      sprite.size = {0.12f, 0.12f};
      sprite.sortingOrder = order;
    }
  }
  for (int i = 0; i < 200; ++i) {
    LineRenderer& line = world.CreateObject("line").AddComponent<LineRenderer>();
    const float y = static_cast<float>(i) * 0.09f - 9;
    const Vec3 points[3] = {{-4, y, 0}, {0, y + 0.5f, 0}, {4, y, 0}};
    line.SetPositions(points, 3);
    line.width = 0.05f;
    if (i % 2 == 0) {
      line.material.dashLength = 0.2f;
      line.material.gapLength = 0.1f;
    }
  }
  world.BeginFrame();
  world.RunStartsAndUpdates();
  for (int i = 0; i < 3; ++i) Renderer::RenderFrame();  // textures made, buffers grown

  device.calls = device.vertices = 0;
  const long long before = gAllocations.load();
  for (auto _ : state) Renderer::RenderFrame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["calls/frame"] =
      benchmark::Counter(static_cast<double>(device.calls), benchmark::Counter::kAvgIterations);
  state.counters["vertices/frame"] =
      benchmark::Counter(static_cast<double>(device.vertices), benchmark::Counter::kAvgIterations);

  Renderer::SetDevice(nullptr);
  World::MakeCurrent(nullptr);
}
BENCHMARK(BM_RenderPrep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Velmora::Platform
