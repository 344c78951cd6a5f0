// A frame with particle bursts running: 32 bursts of 48 particles on the canvas, each
// played again as soon as it dies out, so blocks are handed back and claimed every few
// frames. The frame is the engine's whole step (updates, the pool's one pass, drawing to a
// device that only counts). Goal: no heap allocation once warm, and one device call per
// burst picture however many bursts play. "particles" is the live count in the last frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "FrameCost.h"
#include "platform/Engine.h"
#include "platform/particles/ParticlePool.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Velmora::Platform {
namespace {

void BM_ParticleBurstFrame(benchmark::State& state) {
  Bench::CountedWorld counted;
  World& world = counted.world;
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

  const int growths = ParticlePool::Instance().growths();
  const Bench::FrameCost cost(counted.device);
  if (std::getenv("TRACE_ALLOCS")) Testing::TraceNextAllocations(6);
  for (auto _ : state) {
    replay();
    RunFrame(world, 1.0f / 60);
  }
  cost.Report(state);
  state.counters["pool growths"] = ParticlePool::Instance().growths() - growths;
  int live = 0;
  for (ParticleSystem* burst : bursts) live += burst->particleCount();
  state.counters["particles"] = live;

  ParticlePool::Instance().Reset();
}
BENCHMARK(BM_ParticleBurstFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace Velmora::Platform
