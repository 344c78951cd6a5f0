// velmora: the game's entry point. Parses the command line, runs one game session
// in a window or headless, and saves on the way out.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AssetsLocation.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptTargets.h"
#include "platform/FramePacing.h"
#include "platform/Paths.h"
#include "platform/Time.h"

namespace {

std::atomic<bool> gStopRequested{false};

constexpr std::chrono::microseconds kMinFrameTime{1'000'000 / 120};

void OnStopSignal(int) { gStopRequested = true; }

// Reads and checks the whole script before anything is opened; "" when it is good.
std::string LoadScript(const std::string& file, bool headless, Velmora::App::Script& script) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read the script " + file;
  std::stringstream text;
  text << in.rdbuf();
  Velmora::App::ScriptParseResult parsed = Velmora::App::ParseScript(text.str(), file);
  if (!parsed.ok()) return parsed.error;
  if (headless) {
    for (const auto& command : parsed.script.commands) {
      if (command.verb == Velmora::App::ScriptVerb::Screenshot) {
        return file + ":" + std::to_string(command.line) +
               ": screenshot needs a window; drop --headless (SDL_VIDEODRIVER=offscreen "
               "renders without a display)";
      }
    }
  }
  script = std::move(parsed.script);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Velmora::App;
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "velmora: %s\n", parsed.error.c_str());
    return kExitUsage;
  }
  const Options& o = parsed.options;
  if (o.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitOk;
  }
  if (o.showVersion) {
    std::printf("velmora %s\n", VELMORA_VERSION);
    return kExitOk;
  }
  std::optional<Script> script;
  if (o.script) {
    script.emplace();
    if (std::string bad = LoadScript(*o.script, o.headless, *script); !bad.empty()) {
      std::fprintf(stderr, "velmora: %s\n", bad.c_str());
      return kExitUsage;
    }
  }

  // Before the store opens, so a stop request at any moment still ends with a save.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  // Past a file-size limit a write then fails like one on a full disk, which the store
  // reports and survives, instead of the system ending the game mid-write.
  std::signal(SIGXFSZ, SIG_IGN);

  SessionConfig config;
  config.dataDir = o.dataDir ? std::filesystem::path(*o.dataDir)
                             : Velmora::Platform::DefaultDataDir();
  if (config.dataDir->empty()) {
    std::fprintf(stderr, "velmora: no data folder on this system; pass --data-dir\n");
    return kExitFailure;
  }
  config.reset = o.reset;
  config.skipTutorial = o.skipTutorial;
  config.window = !o.headless;
  config.audio = !o.headless;
  config.windowWidth = o.windowWidth;
  config.windowHeight = o.windowHeight;
  std::string looked;
  config.assetsRoot = FindAssetsFolder(Velmora::Platform::ExecutableDir(), &looked);
  if (config.assetsRoot.empty()) {
    std::fprintf(stderr, "velmora: cannot find the assets folder (looked in %s); set VELMORA_ASSETS\n",
                 looked.c_str());
    return kExitUsage;
  }

  // Outlive the session, which calls the player every frame.
  GameScriptTargets scriptTargets;
  std::optional<ScriptPlayer> player;
  std::string error;
  int exitCode = kExitOk;
  auto session = GameSession::Start(config, error, exitCode);
  if (!session) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return exitCode;
  }

  if (script) {
    player.emplace(std::move(*script), scriptTargets);
    session->SetEventSource([&player](Velmora::Platform::FrameEvents& events, float dt) {
      // The events belong to the frame about to run: its time includes this frame.
      player->Step(Velmora::Platform::Time::UnscaledTime() + dt, events);
    });
  }

  const bool fixedStep = o.headless || o.fixedDt.has_value();
  const float fixedDt = static_cast<float>(o.fixedDt.value_or(1.0 / 60.0));
  double gameTime = 0;
  long long frames = 0;
  auto last = std::chrono::steady_clock::now();
  while (!session->quitRequested() && !gStopRequested) {
    if (o.frames && frames >= *o.frames) break;
    if (o.seconds && gameTime >= *o.seconds - 1e-9) break;
    float dt = fixedDt;
    if (!fixedStep) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    session->Frame(dt);
    gameTime += dt;
    ++frames;
    if (player) {
      for (const std::string& file : player->TakeScreenshots()) {
        if (!session->SaveScreenshot(file, &error)) {
          std::fprintf(stderr, "velmora: screenshot failed: %s\n", error.c_str());
          return kExitFailure;
        }
      }
    }
    if (!fixedStep) {
      // Vsync normally paces the loop; where it does not (offscreen drivers, some
      // compositors) this keeps the game from spinning the processor and piling up
      // frames in the driver.
      const int target = Velmora::Platform::FramePacing::TargetFrameRate();
      std::this_thread::sleep_until(
          last + (target > 0 ? std::chrono::microseconds(1'000'000 / target) : kMinFrameTime));
    }
  }

  if (!session->sceneError().empty()) {
    std::fprintf(stderr, "velmora: the game's files are damaged: %s\n",
                 session->sceneError().c_str());
    return kExitAssets;
  }
  // A game that ends unsaved must not look like one that saved.
  if (!session->store().Flush()) {
    std::fprintf(stderr, "velmora: the game could not be saved: %s\n",
                 session->store().LastFlushFailure().c_str());
    return kExitStore;
  }
  // The player has logged which line named a missing target.
  if (player && player->failed()) return kExitUsage;
  if (o.screenshot) {
    if (!session->SaveScreenshot(*o.screenshot, &error)) {
      std::fprintf(stderr, "velmora: screenshot failed: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  return kExitOk;
}
