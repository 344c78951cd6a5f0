// One running game: the services, the store, the scene and the frame loop. main() runs
// one session; scenario tests run many, each with its own store.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Prefs.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {
class AudioBackend;
class HapticsBackend;
class Window;
struct FrameEvents;
}

namespace Velmora::App {

struct SessionConfig {
  // Where the store lives; none keeps it in memory (tests).
  std::optional<std::filesystem::path> dataDir;
  bool reset = false;
  bool skipTutorial = false;
  bool window = false;
  // Opens the sound device and a haptic device when there are any; without, or when not
  // asked, the game is silent and says so once.
  bool audio = false;
  int windowWidth = 540;
  int windowHeight = 960;
  std::filesystem::path assetsRoot;
  std::string firstScene = "Loader";
};

// kExitLocked: another copy of the game uses the data folder.
// kExitStore: the saved game cannot be used or written; the message says why (not a
// folder, no permission, read-only, disk full).
// kExitAssets: a scene, template or sprite of the game's own files cannot be loaded, or a
// window has no font to draw its texts with.
enum ExitCode : int {
  kExitOk = 0,
  kExitFailure = 1,
  kExitUsage = 2,
  kExitLocked = 3,
  kExitStore = 4,
  kExitAssets = 5
};

class GameSession {
 public:
  // Opens the store, the window (when asked) and the first scene. On failure returns
  // nullptr with `error` and `exitCode` set; nothing has been written then. A reset is
  // saved before the scene loads, together with the skipped tutorial when both are asked.
  static std::unique_ptr<GameSession> Start(const SessionConfig& config, std::string& error,
                                            int& exitCode);
  ~GameSession();  // saves the store

  // Polls the window, then runs one engine frame of `dt` seconds.
  void Frame(float dt);
  void RunFrames(long long frames, float dt);
  // Runs whole frames of `dt` until `seconds` of game time have passed.
  void RunSeconds(double seconds, float dt);

  // Called every frame, with a window or without, after the window's events are in: adds
  // events of its own (a touch script) that then take the window's path into the game.
  void SetEventSource(std::function<void(Platform::FrameEvents&, float dt)> source) {
    eventSource_ = std::move(source);
  }

  // Also set when a scene could not be loaded: the game cannot go on without it.
  bool quitRequested() const { return quitRequested_; }
  // The file and what is wrong with it, once a scene has failed to load; "" otherwise.
  const std::string& sceneError() const { return sceneError_; }
  bool hasWindow() const { return window_ != nullptr; }
  Platform::Window* window() { return window_.get(); }
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error);
  Platform::PrefsStore& store() { return *store_; }
  Platform::World& world() { return *world_; }

 private:
  GameSession() = default;
  void FlushStore();
  void OpenDevices(bool audio);

  std::unique_ptr<Platform::PrefsStore> store_;
  std::unique_ptr<Platform::World> world_;
  std::unique_ptr<Platform::Window> window_;
  std::unique_ptr<Platform::AudioBackend> audio_;
  std::unique_ptr<Platform::HapticsBackend> haptics_;
  std::function<void(Platform::FrameEvents&, float dt)> eventSource_;
  double sinceFlush_ = 0;
  bool quitRequested_ = false;
  bool gameScenePresented_ = false;
  std::string sceneError_;
};

}  // namespace Velmora::App
