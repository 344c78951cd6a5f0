// SceneManager: switches the live scene.
//
// A scene is assets/scenes/<name>.json. Switching replaces the current scene: every
// root object (except those marked keepOnSceneLoad) is destroyed, running
// OnDisable/OnDestroy, then the new scene's objects are built and get Awake/OnEnable.
// Switches happen only in Step(), which the loop calls once per frame outside any
// component hook, so no object is destroyed under a running hook.
//
//   LoadScene("GamePlay");           // switches at the next Step
//   AsyncLoad& load = LoadSceneAsync("GamePlay");
//   load.allowSceneActivation = false;
//   ... load.progress() climbs to 0.9 and holds; set allowSceneActivation = true and a
//   later Step switches, after which load.isDone().
//
// The file is read and parsed on a worker thread while the frame that started the load
// runs; the next Step waits for it. Objects are built on the main thread.
// A scene that cannot be loaded is reported in the log and leaves the current scene;
// LoadError() keeps the message so the app can end a game it cannot continue.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Velmora::Platform {

class AsyncLoad {
 public:
  // 0..1: reading and parsing go up to 0.9; 1 once the scene has replaced the old one.
  float progress() const;
  bool isDone() const { return done_; }
  // True when reading, parsing or building failed; the load then never finishes.
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return sceneName_; }
  // When false the load holds at 0.9 until it is set.
  bool allowSceneActivation = true;

  struct State;

 private:
  friend class SceneManager;
  std::string sceneName_;
  std::shared_ptr<State> state_;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  // Queues a switch to `name`, done at the next Step.
  static void LoadScene(std::string_view name);
  // Switches now; throws SceneFileError on bad data. For start-up and tools, outside
  // any frame pass.
  static void LoadSceneNow(std::string_view name);
  // Starts loading in the background. The returned load lives until the next load is
  // started or Reset.
  static AsyncLoad& LoadSceneAsync(std::string_view name);
  // Once per frame, from the loop, outside component hooks.
  static void Step();
  // The name of the scene shown now ("" before the first).
  static const std::string& ActiveSceneName();
  // Why the last failed load failed (file and what is wrong); "" when none has failed.
  static const std::string& LoadError();
  // Forgets pending loads and the active name (tests).
  static void Reset();
};

}  // namespace Velmora::Platform
