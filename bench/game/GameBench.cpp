// Whole-game benchmarks on the real game scene (see FullBodyScene.h), one table:
//   - game logic per frame (a whole frame without a graphics device), median, for the
//     saturated body and with 10,000 and 100,000 cells in flight, and the processor time
//     of those frames, which a shared machine disturbs less;
//   - heap allocations per frame once the cell pool is steady;
//   - the game's own work to prepare a frame's drawing, handed to a device that counts;
//   - the whole frame at 1080 x 1920 through SDL's offscreen driver and OpenGL, against
//     the bare quad program (velmora_bench_render_baseline) drawing as many quads, each
//     the size of a cell on screen and from a texture of the cells' texture size;
//   - peak resident memory of the 10,000-cell scene.
// Every scene runs in a child process of its own, so memory peaks and the game's static
// state do not carry over from one scene to the next.
//
//   velmora_bench_game                 all rows, one table
//   velmora_bench_game --child=ROW     one row's figures as "key value" lines
//   velmora_bench_game --rows          the table as tab-separated lines for bench/table.py:
//                                      measure, value, unit, goal ("nan": reported only;
//                                      0: none allowed)
//   VELMORA_BENCH_SCREENSHOT=FILE      the whole-frame row saves its last frame as a PNG, to
//                                      see what the row draws (the HUD over the body)
//   VELMORA_BENCH_ALLOC_TRACE=N        a logic row writes the stacks of the first N
//                                      allocations in its measured frames to stderr; the
//                                      render prep row those of each drawing, N at most
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/AllocationCount.h"
#include "CountingDevice.h"
#include "FullBodyScene.h"
#include "network/CellSteps.h"
#include "platform/render/Camera.h"
#include "platform/render/FontRasterizer.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAsset.h"

namespace Velmora::Bench {
namespace {

using Clock = std::chrono::steady_clock;
using Figures = std::map<std::string, double>;

constexpr float kStressTravelTime = 4.0f;    // about 12,000 cells in flight
constexpr float kStress100kTravelTime = 33.0f;  // about 100,000

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// This thread's processor time: on a shared machine a frame's wall time also holds the
// time other processes ran on the core.
double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Print(const Figures& figures) {
  for (const auto& [key, value] : figures) std::printf("%s %.6f\n", key.c_str(), value);
}

void Describe(FullBodyScene& scene, Figures& out) {
  out["in_flight"] = scene.CellsInFlight();
  out["pool"] = scene.PoolSize();
  out["nodes"] = scene.Nodes();
  out["connections"] = scene.Connections();
  out["travel_s"] = scene.TravelTime();
  out["bench_templates"] = scene.benchTemplates() ? 1 : 0;
}

std::unique_ptr<FullBodyScene> Build(const SceneOptions& options, float quietSeconds = 0) {
  std::string error;
  auto scene = FullBodyScene::Start(options, error);
  if (!scene) {
    std::fprintf(stderr, "velmora_bench_game: %s\n", error.c_str());
    std::exit(1);
  }
  scene->RunUntilSteady(quietSeconds);
  return scene;
}

// Frames of game logic, each timed; allocations counted over all of them.
int LogicChild(float travelTime, int frames, float quietSeconds = 0) {
  SceneOptions options;
  options.travelTime = travelTime;
  auto scene = Build(options, quietSeconds);
  std::vector<double> times, cpuTimes;
  times.reserve(static_cast<std::size_t>(frames));
  cpuTimes.reserve(static_cast<std::size_t>(frames));
  if (const char* trace = std::getenv("VELMORA_BENCH_ALLOC_TRACE")) {
    Testing::TraceNextAllocations(std::atoi(trace));
  }
  std::vector<double> frameAllocations;
  frameAllocations.reserve(static_cast<std::size_t>(frames));
  const long long before = Testing::Allocations();
  for (int i = 0; i < frames; ++i) {
    const long long frameStart = Testing::Allocations();
    const double cpuStart = ThreadCpuMilliseconds();
    const auto start = Clock::now();
    scene->Frame();
    times.push_back(Milliseconds(Clock::now() - start));
    cpuTimes.push_back(ThreadCpuMilliseconds() - cpuStart);
    frameAllocations.push_back(static_cast<double>(Testing::Allocations() - frameStart));
  }
  const long long allocations = Testing::Allocations() - before;
  Figures out;
  out["median_ms"] = Median(times);
  out["median_cpu_ms"] = Median(cpuTimes);
  out["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  // Most frames against the few that flush the store (once a second).
  out["median_allocs"] = Median(frameAllocations);
  out["max_ms"] = *std::max_element(times.begin(), times.end());
  out["peak_rss_mb"] = PeakResidentMb();
  Describe(*scene, out);
  Print(out);
  return 0;
}

// The drawing preparation of the stress scene alone: logic frames run untimed between.
int RenderPrepChild(int frames) {
  SceneOptions options;
  options.travelTime = kStressTravelTime;
  auto scene = Build(options);
  CountingDevice device(/*realFonts=*/true);
  Platform::Renderer::SetDevice(&device);
  for (int i = 0; i < 3; ++i) Platform::Renderer::RenderFrame();  // textures, buffers
  std::vector<double> times, cpuTimes;
  times.reserve(static_cast<std::size_t>(frames));
  cpuTimes.reserve(static_cast<std::size_t>(frames));
  device.ResetCounts();
  const long long before = Testing::Allocations();
  long long logicAllocations = 0;
  const char* trace = std::getenv("VELMORA_BENCH_ALLOC_TRACE");
  for (int i = 0; i < frames; ++i) {
    const long long beforeLogic = Testing::Allocations();
    scene->Frame();
    logicAllocations += Testing::Allocations() - beforeLogic;
    if (trace) Testing::TraceNextAllocations(std::atoi(trace));
    const double cpuStart = ThreadCpuMilliseconds();
    const auto start = Clock::now();
    Platform::Renderer::RenderFrame();
    times.push_back(Milliseconds(Clock::now() - start));
    cpuTimes.push_back(ThreadCpuMilliseconds() - cpuStart);
    if (trace) Testing::TraceNextAllocations(0);
  }
  // Before the figures below allocate.
  const long long drawingAllocations = Testing::Allocations() - before - logicAllocations;
  Figures out;
  out["median_ms"] = Median(times);
  out["median_cpu_ms"] = Median(cpuTimes);
  out["allocs_per_frame"] = static_cast<double>(drawingAllocations) / frames;
  out["calls_per_frame"] = static_cast<double>(device.calls) / frames;
  const auto& stats = Platform::Renderer::lastFrameStats();
  out["graphics"] = stats.worldGraphics + stats.uiGraphics;
  out["ui_graphics"] = stats.uiGraphics;
  Describe(*scene, out);
  Platform::Renderer::SetDevice(nullptr);
  Print(out);
  return 0;
}

// The cells' dots as drawn in the last frame: the median side on screen in device pixels and
// the side of the texture they are drawn from, for the bare program to draw the same. The
// travelling dots are drawn from the dispatcher's records, their own renderers disabled.
void MeasureCellDots(Figures& out) {
  const Platform::Camera* camera = Platform::Camera::Main();
  const float ppu = camera ? camera->pixelsPerUnit() : 0;
  std::vector<double> sides;
  int texture = 0;
  const std::vector<CellStep>& steps = CellSteps::Records();
  const std::vector<CellDot>& dots = CellSteps::Dots();
  for (std::size_t i = 0; i < std::min(steps.size(), dots.size()); ++i) {
    if (steps[i].phase != CellStep::kMoving || !steps[i].batched) continue;
    const CellDot& dot = dots[i];
    const double side = dot.local.w * std::hypot(dot.toWorld.a, dot.toWorld.b) * ppu;
    if (side <= 0) continue;
    sides.push_back(side);
    if (dot.asset) texture = dot.asset->texture.width;
  }
  out["cell_side_px"] = Median(sides);
  out["cell_texture_px"] = texture;
}

// Whole frames of the stress scene in a real window on SDL's offscreen driver.
int WindowChild(int frames) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengl", 1);  // as the bare program
  SceneOptions options;
  options.travelTime = kStressTravelTime;
  options.window = true;
  auto scene = Build(options);
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    scene->Frame();
    times.push_back(Milliseconds(Clock::now() - start));
  }
  Figures out;
  out["median_ms"] = Median(times);
  const auto& stats = Platform::Renderer::lastFrameStats();
  out["ui_graphics"] = stats.uiGraphics;
  if (const char* shot = std::getenv("VELMORA_BENCH_SCREENSHOT")) {
    Platform::Renderer::SaveScreenshot(shot);
  }
  out["quads"] = stats.vertices / 4;
  out["graphics"] = stats.worldGraphics + stats.uiGraphics;
  out["draw_calls"] = stats.drawCalls;
  MeasureCellDots(out);
  Describe(*scene, out);
  Print(out);
  return 0;
}

// ---- the parent: runs every row in a child and prints the table ----

Figures ReadFigures(const std::string& command) {
  Figures figures;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return figures;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    char key[128];
    double value = 0;
    if (std::sscanf(line, "%127s %lf", key, &value) == 2) figures[key] = value;
  }
  const int status = pclose(pipe);
  if (status != 0) std::fprintf(stderr, "velmora_bench_game: \"%s\" failed (%d)\n", command.c_str(), status);
  return figures;
}

double BaselineMedian(int quads, int frames, double side, int texture, bool readback) {
  const std::string command = std::string(VELMORA_BENCH_BASELINE) + " " + std::to_string(quads) +
                              " " + std::to_string(frames) + " opengl " + std::to_string(side) +
                              " " + std::to_string(texture) + (readback ? " 1" : " 0");
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return NAN;
  char line[512];
  double median = NAN;
  while (std::fgets(line, sizeof line, pipe)) {
    if (const char* at = std::strstr(line, "median ")) std::sscanf(at, "median %lf", &median);
  }
  pclose(pipe);
  return median;
}

struct Row {
  std::string what;
  double value;
  std::string unit;
  double goal;  // NAN: reported only
  bool ratioToGoal = true;  // false: the goal is 0, met or not
};

bool gRowsForScript = false;

void PrintRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    std::printf("%s\t%.6g\t%s\t%.6g\n", r.what.c_str(), r.value, r.unit.c_str(), r.goal);
  }
}

void PrintTable(const std::vector<Row>& rows) {
  if (gRowsForScript) return PrintRows(rows);
  std::printf("\n%-62s %12s %-6s %10s %8s  %s\n", "measure", "value", "unit", "goal", "ratio", "");
  for (const Row& r : rows) {
    std::string goal = "report", ratio = "-", verdict;
    if (!std::isnan(r.goal)) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "<= %.4g", r.goal);
      goal = buffer;
      if (r.ratioToGoal && r.goal > 0) {
        std::snprintf(buffer, sizeof buffer, "%.2f", r.value / r.goal);
        ratio = buffer;
      }
      verdict = std::isnan(r.value) ? "NOT MEASURED" : r.value <= r.goal + 1e-12 ? "met" : "MISSED";
    }
    std::printf("%-62s %12.4g %-6s %10s %8s  %s\n", r.what.c_str(), r.value, r.unit.c_str(),
                goal.c_str(), ratio.c_str(), verdict.c_str());
  }
}

int Parent() {
  const std::string self = "exec /proc/" + std::to_string(getpid()) + "/exe";
  const Figures saturated = ReadFigures(self + " --child=saturated");
  const Figures stress = ReadFigures(self + " --child=stress10k");
  const Figures stress100k = ReadFigures(self + " --child=stress100k");
  const Figures prep = ReadFigures(self + " --child=renderprep");
  const Figures window = ReadFigures(self + " --child=window");
  const int quads = static_cast<int>(window.count("quads") ? window.at("quads") : 0);
  const double cellSide = window.count("cell_side_px") ? window.at("cell_side_px") : 0;
  const int cellTexture =
      static_cast<int>(window.count("cell_texture_px") ? window.at("cell_texture_px") : 0);
  const bool measurable = quads > 0 && cellSide > 0 && cellTexture > 0;
  // Presented without waiting, as the game's frames are; and waiting, for reference.
  const double baseline =
      measurable ? BaselineMedian(quads, 120, cellSide, cellTexture, false) : NAN;
  const double finished =
      measurable ? BaselineMedian(quads, 120, cellSide, cellTexture, true) : NAN;

  auto get = [](const Figures& f, const char* key) { return f.count(key) ? f.at(key) : NAN; };
  auto scene = [&](const char* name, const Figures& f) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s (%.0f in flight, pool %.0f)", name,
                  get(f, "in_flight"), get(f, "pool"));
    return std::string(buffer);
  };
  std::printf("full body: %.0f nodes, %.0f connections%s\n", get(saturated, "nodes"),
              get(saturated, "connections"),
              get(saturated, "bench_templates") > 0
                  ? "; the scene has no cell/pop template, the benchmark's own stand in"
                  : "");
  std::vector<Row> rows = {
      {"logic/frame median, " + scene("saturated", saturated), get(saturated, "median_ms"), "ms", NAN},
      {"logic/frame median, " + scene("stress", stress), get(stress, "median_ms"), "ms", 1.0},
      {"logic/frame median, " + scene("stress", stress100k), get(stress100k, "median_ms"), "ms", NAN},
      {"  processor time of the same frames, stress", get(stress, "median_cpu_ms"), "ms", NAN},
      {"  processor time of the same frames, stress 100k", get(stress100k, "median_cpu_ms"), "ms", NAN},
      {"allocations/frame steady, saturated", get(saturated, "allocs_per_frame"), "", 0, false},
      {"allocations/frame steady, stress", get(stress, "allocs_per_frame"), "", 0, false},
      {"  median frame's allocations, stress", get(stress, "median_allocs"), "", NAN},
      {"  slowest logic frame, stress", get(stress, "max_ms"), "ms", NAN},
      {"render prep/frame median, stress, counting device", get(prep, "median_ms"), "ms", 1.0},
      {"  processor time of the same frames, render prep", get(prep, "median_cpu_ms"), "ms", NAN},
      {"render prep allocations/frame, stress", get(prep, "allocs_per_frame"), "", 0, false},
      {"  interface graphics in the prep frames (HUD bars, buttons, texts)", get(prep, "ui_graphics"),
       "", NAN},
      {"whole frame 1080x1920 offscreen GL, stress (" + std::to_string(quads) + " quads)",
       get(window, "median_ms"), "ms", 1.5 * baseline},
      {"  interface graphics in the whole frames (HUD bars, buttons, texts)", get(window, "ui_graphics"),
       "", NAN},
      {"  bare program, as many quads of the cells' size in one call", baseline, "ms", NAN},
      {"  the same, reading a pixel back each frame", finished, "ms", NAN},
      {"  cells' side on screen (bare program's quads)", cellSide, "px", NAN},
      {"  cells' texture side (bare program's texture)", static_cast<double>(cellTexture), "px",
       NAN},
      {"peak resident memory, stress", get(stress, "peak_rss_mb"), "MB", 150.0},
      {"peak resident memory, stress 100k (reported)", get(stress100k, "peak_rss_mb"), "MB", NAN},
  };
  PrintTable(rows);
  return 0;
}

}  // namespace
}  // namespace Velmora::Bench

int main(int argc, char** argv) {
  using namespace Velmora::Bench;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--child=saturated") return LogicChild(0, 600);
    if (arg == "--child=stress10k") return LogicChild(kStressTravelTime, 600);
    if (arg == "--child=stress100k") return LogicChild(kStress100kTravelTime, 60, 1.0f);
    if (arg == "--child=renderprep") return RenderPrepChild(300);
    if (arg == "--child=window") return WindowChild(120);
    if (arg == "--rows") {
      gRowsForScript = true;
      continue;
    }
    std::fprintf(stderr, "usage: %s [--rows | --child=saturated|stress10k|stress100k|renderprep|window]\n", argv[0]);
    return 2;
  }
  return Parent();
}
