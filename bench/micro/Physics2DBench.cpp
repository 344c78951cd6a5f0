// Physics2D::Step with the game's drag in progress: one moving edge sensor (the dragged
// line, on an object with a Rigidbody2D) sweeping over 157 node circles (radius 0.18)
// spread over a body-sized area (about 10 x 18 world units), plus 50 boxes and two large
// ground areas. The sensor runs from a start node to a finger that moves every step, as
// the line is rebuilt every frame. It runs once a frame, so it must stay in microseconds.
//
// Goal: one Step() (sensor moved) < 5 µs. "tested" is the narrow-phase tests per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {
namespace {

class DragScene {
 public:
  DragScene() {
    Physics2D::Reset();
    GameObject& body = world_->CreateObject("Body");
    // Nodes on a jittered 11 x 15 lattice over 10 x 18 units (157 of them), as the
    // body's regions scatter them.
    int made = 0;
    for (int row = 0; row < 15 && made < 157; ++row) {
      for (int col = 0; col < 11 && made < 157; ++col, ++made) {
        const float jitter = std::sin(static_cast<float>(made) * 12.9898f) * 0.2f;
        GameObject& node = world_->CreateObject("node", &body.transform());
        node.SetTag("Unit");
        node.transform().SetLocalPosition({-5 + col * 1.0f + jitter, -9 + row * 1.28f - jitter, 0});
        node.AddComponent<CircleCollider2D>().radius = 0.18f;
        nodes_.push_back(&node);
      }
    }
    for (int i = 0; i < 50; ++i) {
      GameObject& box = world_->CreateObject("button", &body.transform());
      box.SetTag("InGameUI");
      box.transform().SetLocalPosition({-4.5f + (i % 10) * 1.0f, -8.5f + (i / 10) * 4.0f, 0});
      box.transform().SetLocalRotation(static_cast<float>(i * 7));
      box.AddComponent<BoxCollider2D>().size = {0.4f, 0.25f};
    }
    GameObject& inner = world_->CreateObject("inner", &body.transform());
    inner.SetTag("InerArea");
    inner.AddComponent<BoxCollider2D>().size = {10, 18};
    GameObject& outer = world_->CreateObject("outer", &body.transform());
    outer.SetTag("OuterArea");
    outer.transform().SetLocalPosition({8, 0, 0});
    outer.AddComponent<BoxCollider2D>().size = {5, 18};

    GameObject& line = world_->CreateObject("line");
    line.AddComponent<Rigidbody2D>();
    sensor_ = &line.AddComponent<EdgeCollider2D>();
    sensor_->isTrigger = true;
    sensor_->onTriggerEnter2D.Add([this](Collider2D&) { ++reports_; });
    sensor_->onTriggerExit2D.Add([this](Collider2D&) { ++reports_; });
    Physics2D::Step();  // lays out the grid
  }
  ~DragScene() { Physics2D::Reset(); }

  // The finger circles round the body; the line starts at a node near the middle.
  void MoveFinger(int step) {
    const float a = static_cast<float>(step) * 0.05f;
    const Vec2 start = nodes_[80]->transform().position().xy();
    sensor_->SetPoints({start, {std::cos(a) * 6.0f, std::sin(a) * 10.0f}});
  }
  long long reports() const { return reports_; }

 private:
  ScopedWorld world_;
  std::vector<GameObject*> nodes_;
  EdgeCollider2D* sensor_ = nullptr;
  long long reports_ = 0;
};

void BM_Physics2DStepDraggedLine(benchmark::State& state) {
  DragScene scene;
  int step = 0;
  long long tested = 0, overlaps = 0;
  for (auto _ : state) {
    scene.MoveFinger(step++);
    Physics2D::Step();
    tested += Physics2D::lastStepStats().pairsTested;
    overlaps += Physics2D::lastStepStats().overlaps;
  }
  state.counters["overlaps"] =
      benchmark::Counter(static_cast<double>(overlaps), benchmark::Counter::kAvgIterations);
  state.counters["tested"] = benchmark::Counter(static_cast<double>(tested), benchmark::Counter::kAvgIterations);
  state.counters["reports"] =
      benchmark::Counter(static_cast<double>(scene.reports()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Physics2DStepDraggedLine);

// The same scene with the sensor still: the cost floor of a step.
void BM_Physics2DStepIdle(benchmark::State& state) {
  DragScene scene;
  scene.MoveFinger(0);
  for (auto _ : state) Physics2D::Step();
  state.counters["tested"] = Physics2D::lastStepStats().pairsTested;
  state.counters["overlaps"] = Physics2D::lastStepStats().overlaps;
}
BENCHMARK(BM_Physics2DStepIdle);

void BM_Physics2DOverlapPoint(benchmark::State& state) {
  DragScene scene;
  int i = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(i++) * 0.37f;
    benchmark::DoNotOptimize(Physics2D::OverlapPoint({std::cos(a) * 5, std::sin(a) * 9}));
  }
}
BENCHMARK(BM_Physics2DOverlapPoint);

}  // namespace
}  // namespace Velmora::Platform
