// The game's own work to prepare a busy frame: walking the graphics and transforms, sorting,
// culling, filling the vertex arrays and batching, and the interface's texts. The stress
// scene: 10,000 cells (one picture) under a few region objects, each with its burst
// (another picture) that the pool leaves at scale 0 and alpha 1 while idle, 200 bent lines
// (half dotted), 400 other sprites and a canvas of labels, on a 1080 × 1920 output, handed
// to a device that only counts, so no GPU time is included. The argument is the share of
// bursts playing, in percent: the playing ones change their scale every frame.
//
// Goal: at most 1 ms a frame on one core (median of the repetitions), in a handful of
// device calls and with no heap allocation once warm. "allocs/frame" counts heap
// allocations per frame; "calls/frame" device calls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "FrameCost.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"


namespace Velmora::Platform {
namespace {

void BM_RenderPrep(benchmark::State& state) {
  const int playingPercent = static_cast<int>(state.range(0));
  Bench::CountedWorld counted;
  World& world = counted.world;

  GameObject& eye = world.CreateObject("Main Camera");
  eye.transform().SetLocalPosition({0, 0, -10});
  eye.AddComponent<Camera>().orthographicSize = 9.6f;  // 100 pixels a unit
  Transform* regions[10];
  for (Transform*& region : regions) region = &world.CreateObject("region").transform();
  std::vector<Transform*> playing;
  for (int i = 0; i < 10000; ++i) {
    const float x = static_cast<float>(i % 100) * 0.1f - 5;
    const float y = static_cast<float>(i / 100) * 0.18f - 9;
    Transform* region = regions[i / 1000];
    GameObject& cell = world.CreateObject("cell", region);
    cell.transform().SetLocalPosition({x, y, 0});
    SpriteRenderer& cellSprite = cell.AddComponent<SpriteRenderer>();
    cellSprite.sprite = Sprite("art/cell.svg");
    cellSprite.size = {0.12f, 0.12f};
    cellSprite.sortingOrder = 1;

    GameObject& burst = world.CreateObject("burst", region);
    burst.transform().SetLocalPosition({x + 0.03f, y + 0.03f, 0});
    SpriteRenderer& burstSprite = burst.AddComponent<SpriteRenderer>();
    burstSprite.sprite = Sprite("art/icon_dna.svg");
    burstSprite.size = {0.12f, 0.12f};
    burstSprite.sortingOrder = 2;
    if (i % 100 < playingPercent) {
      playing.push_back(&burst.transform());
    } else {
      burst.transform().SetLocalScale(Vec3());  // idle in the pool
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
  const char* others[] = {"art/node_level0.svg", "art/node_level1.svg", "art/node_level2.svg",
                          "art/organ_locked.svg"};
  for (int i = 0; i < 400; ++i) {
    GameObject& object = world.CreateObject("node");
    object.transform().SetLocalPosition(
        {static_cast<float>(i % 20) * 0.5f - 5, static_cast<float>(i / 20) * 0.9f - 9, 0});
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite(others[i % 4]);
    sprite.size = {0.4f, 0.4f};
    sprite.sortingOrder = 3;
  }
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < 30; ++i) {
    GameObject& label = world.CreateObject("label", &canvas.transform());
    label.AddComponent<RectTransform>().sizeDelta = {400, 60};
    label.transform().SetLocalPosition(
        {static_cast<float>(i % 2) * 500 - 250, static_cast<float>(i / 2) * 110 - 800, 0});
    label.AddComponent<Text>().SetText("等级 Level " + std::to_string(i + 1));
  }
  world.BeginFrame();
  world.RunStartsAndUpdates();
  for (int i = 0; i < 3; ++i) Renderer::RenderFrame();  // textures made, buffers grown

  const Bench::FrameCost cost(counted.device);
  // Each playing burst grows from 0.1 to 1 over 20 frames, at its own phase.
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < playing.size(); ++i) {
      const float pulse = 0.1f + 0.045f * static_cast<float>((frame + static_cast<int>(i)) % 21);
      playing[i]->SetLocalScale({pulse, pulse, 1});
    }
    Renderer::RenderFrame();
  }
  cost.Report(state);
  state.counters["vertices/frame"] = benchmark::Counter(
      static_cast<double>(counted.device.vertices), benchmark::Counter::kAvgIterations);
}
// 5%: the stress scene; 100%: every burst on screen at once.
BENCHMARK(BM_RenderPrep)
    ->ArgName("playing%")
    ->Arg(5)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace Velmora::Platform
