#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

using json = nlohmann::ordered_json;

// Shared by the main thread and the loader thread. `document` and `error` are written
// by the loader before `finished` is set and read by the main thread after.
struct AsyncLoad::State {
  std::atomic<float> progress{0};
  std::atomic<bool> finished{false};
  json document;
  std::string error;
};

float AsyncLoad::progress() const {
  if (done_) return 1;
  return std::min(state_ ? state_->progress.load() : 0.0f, 0.9f);
}

namespace {

constexpr float kReadShare = 0.5f;  // of the progress, for reading the file
constexpr float kParsedAt = 0.8f;   // after parsing; templates take it to 0.9
constexpr float kReadyAt = 0.9f;

std::string ScenePath(std::string_view name) {
  return "scenes/" + std::string(name) + ".json";
}

struct Manager {
  std::string active;
  std::string loadError;
  std::optional<std::string> pending;
  std::unique_ptr<AsyncLoad> load;
  std::thread worker;

  void Join() {
    if (worker.joinable()) worker.join();
  }
  ~Manager() { Join(); }
};

Manager& TheManager() {
  static Manager manager;
  return manager;
}

// Template files named by "template" entries, so they are parsed off the main thread.
void CollectTemplates(const json& entries, std::set<std::string>& out) {
  if (!entries.is_array()) return;
  for (const json& entry : entries) {
    if (!entry.is_object()) continue;
    if (auto it = entry.find("template"); it != entry.end() && it->is_string()) {
      const std::string path = it->get<std::string>();
      if (out.insert(path).second) {
        CollectTemplates(ObjectTemplate::Load(path).document()["objects"], out);
      }
    }
    if (auto it = entry.find("children"); it != entry.end()) CollectTemplates(*it, out);
  }
}

void LoadInBackground(const std::shared_ptr<AsyncLoad::State>& state,
                      const std::filesystem::path& file, const std::string& label) {
  try {
    if (std::string problem = Assets::ReadProblem(file); !problem.empty()) {
      throw SceneFileError(label + ": cannot read " + file.string() + ": " + problem);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneFileError(label + ": cannot read " + file.string());
    std::error_code ignored;
    const auto size = std::filesystem::file_size(file, ignored);
    std::string text;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
      text.append(chunk, static_cast<std::size_t>(in.gcount()));
      if (size > 0) {
        state->progress = kReadShare * std::min(1.0f, float(text.size()) / float(size));
      }
    }
    json document;
    try {
      document = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
      throw SceneFileError(label + ": not valid JSON: " + e.what());
    }
    state->progress = kParsedAt;
    std::set<std::string> templates;
    if (document.is_object() && document.contains("objects")) {
      CollectTemplates(document["objects"], templates);
    }
    state->document = std::move(document);
    state->progress = kReadyAt;
  } catch (const std::exception& e) {
    state->error = e.what();
  }
  state->finished.store(true, std::memory_order_release);
}

void ReportFailure(const std::string& message) {
  TheManager().loadError = message;
  Log::Write("Scene not loaded: " + message);
}

// A sprite file that is missing would only show as a blank shape, much later; a scene that
// names one is as damaged as one with a dangling reference. Files found once stay found.
void RequireSprite(const Sprite& sprite, const std::string& label) {
  static std::set<std::string> found;
  if (sprite.empty()) return;
  const std::filesystem::path file = Assets::Path(sprite.path());
  if (found.contains(file.string())) return;
  if (std::string problem = Assets::ReadProblem(file); !problem.empty()) {
    throw SceneFileError(label + ": cannot read sprite " + sprite.path() + ": " + problem);
  }
  found.insert(file.string());
}

// A sound file likewise, whether or not this run has a device to play it on: an install
// that lacks one is damaged, and a silent desktop must not hide that until a phone plays.
void RequireSound(const std::string& clip, const std::string& label) {
  static std::set<std::string> found;
  if (clip.empty()) return;
  const std::filesystem::path file = Assets::Path(clip);
  if (found.contains(file.string())) return;
  if (std::string problem = Assets::ReadProblem(file); !problem.empty()) {
    throw SceneFileError(label + ": cannot read sound " + clip + ": " + problem);
  }
  found.insert(file.string());
}

void RequireFiles(World& world, const std::string& label) {
  world.ForEach<AudioSource>([&](AudioSource& c) { RequireSound(c.clip, label); }, true);
  auto check = [&label](const Sprite& sprite) { RequireSprite(sprite, label); };
  world.ForEach<SpriteRenderer>([&](SpriteRenderer& c) { check(c.sprite); }, true);
  world.ForEach<SpriteMask>([&](SpriteMask& c) { check(c.sprite); }, true);
  world.ForEach<LineRenderer>([&](LineRenderer& c) { check(c.material.texture); }, true);
  world.ForEach<Image>([&](Image& c) { check(c.sprite); }, true);
  world.ForEach<Button>([&](Button& c) {
    check(c.pressedSprite);
    check(c.disabledSprite);
  }, true);
}

// Builds the new scene first, so a broken file leaves the old one in place; then the
// old roots go (OnDisable/OnDestroy) before the new objects get Awake/OnEnable.
void Switch(std::string_view name, const json& document) {
  World& world = World::Current();
  std::vector<ObjectId> old;
  for (Transform* root : world.roots()) {
    if (!root->gameObject().keepOnSceneLoad()) old.push_back(root->gameObject().id());
  }
  std::vector<ObjectId> built;
  {
    World::BuildScope scope(world);
    for (GameObject* top : SceneFile::Build(world, document, ScenePath(name))) {
      built.push_back(top->id());
    }
    try {
      RequireFiles(world, ScenePath(name));
    } catch (const SceneFileError&) {
      for (ObjectId id : built) {
        if (GameObject* object = world.Resolve(id)) world.DestroyImmediate(*object);
      }
      throw;
    }
  }
  for (ObjectId id : old) {
    if (GameObject* object = world.Resolve(id)) world.DestroyImmediate(*object);
  }
  TheManager().active = std::string(name);
  for (ObjectId id : built) {
    if (GameObject* top = world.Resolve(id)) world.RunActivation(*top);
  }
}

}  // namespace

void SceneManager::LoadScene(std::string_view name) {
  TheManager().pending = std::string(name);
}

void SceneManager::LoadSceneNow(std::string_view name) {
  Switch(name, SceneFile::Read(ScenePath(name)));
}

AsyncLoad& SceneManager::LoadSceneAsync(std::string_view name) {
  Manager& m = TheManager();
  m.Join();
  m.load = std::make_unique<AsyncLoad>();
  m.load->sceneName_ = std::string(name);
  m.load->state_ = std::make_shared<AsyncLoad::State>();
  const std::string label = ScenePath(name);
  m.worker = std::thread(LoadInBackground, m.load->state_, Assets::Path(label), label);
  return *m.load;
}

void SceneManager::Step() {
  Manager& m = TheManager();
  if (m.pending) {
    const std::string name = std::move(*m.pending);
    m.pending.reset();
    try {
      LoadSceneNow(name);
    } catch (const SceneFileError& e) {
      ReportFailure(e.what());
    }
  }
  AsyncLoad* load = m.load.get();
  if (!load || load->done_ || load->failed_) return;
  AsyncLoad::State& state = *load->state_;
  // The file is read while the frame that asked for it runs; the next step waits for
  // the reader, so a load takes the same number of frames however fast the machine
  // is (a headless run replays identically).
  if (!state.finished.load(std::memory_order_acquire)) m.Join();
  if (!state.error.empty()) {
    load->failed_ = true;
    ReportFailure(state.error);
    return;
  }
  if (!load->allowSceneActivation) return;
  try {
    Switch(load->sceneName_, state.document);
    load->done_ = true;
  } catch (const SceneFileError& e) {
    load->failed_ = true;
    ReportFailure(e.what());
  }
  state.document = json();
}

const std::string& SceneManager::ActiveSceneName() {
  return TheManager().active;
}

const std::string& SceneManager::LoadError() {
  return TheManager().loadError;
}

void SceneManager::Reset() {
  Manager& m = TheManager();
  m.Join();
  m.loadError.clear();
  m.load.reset();
  m.pending.reset();
  m.active.clear();
}

}  // namespace Velmora::Platform
