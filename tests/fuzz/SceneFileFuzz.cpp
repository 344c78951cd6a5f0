// Scene files are edited by hand and by the designer tools: whatever one holds, building it
// with the game's components either gives objects that write back to a file that builds
// the same again, or a SceneFileError that leaves nothing in the world. The store is an
// in-memory one, so nothing a component's Awake saves reaches the disk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameComponents.h"
#include "app/ResetAll.h"
#include "core/IdleCurrencyPrefs.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"

namespace {

using json = nlohmann::ordered_json;
using namespace Velmora;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "SceneFileFuzz: %s\n", what);
  std::abort();
}

// A fresh game per input, so one input's statics and subscribers never reach the next.
struct FreshRun {
  FreshRun() {
    App::ResetAll();
    BindIdleCurrencyToPrefs();
    Platform::Prefs::Install(store.get());
  }
  ~FreshRun() {
    Platform::Routines::Reset();
    world.reset();
    Platform::Prefs::Install(nullptr);
    App::ResetAll();
  }
  std::unique_ptr<Platform::PrefsStore> store = Platform::PrefsStore::InMemory();
  std::unique_ptr<Platform::ScopedWorld> world = std::make_unique<Platform::ScopedWorld>();
};

// Builds `document` in a new world; the document it writes back, or null on a refusal.
json BuildAndWrite(const json& document) {
  FreshRun run;
  Platform::World& world = run.world->world();
  std::vector<Platform::GameObject*> tops;
  try {
    tops = Platform::SceneFile::Build(world, document, "fuzz.json");
  } catch (const Platform::SceneFileError& error) {
    Check(std::string(error.what()).rfind("fuzz.json", 0) == 0 ||
              std::string(error.what()).find("scenes/") != std::string::npos,
          "a scene error that names no file");
    Check(world.objectCount() == 0, "a refused scene left objects in the world");
    return nullptr;
  }
  return Platform::SceneFile::ToJson("fuzz", tops);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Platform::Log::SetSink([](std::string_view) {});  // a refused scene logs nothing useful here
  Platform::Assets::SetRoot(VELMORA_FUZZ_ASSETS);
  Platform::RegisterPlatformComponents();
  App::RegisterGameComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const json document = json::parse(text, nullptr, /*allow_exceptions=*/false,
                                    /*ignore_comments=*/true);
  if (document.is_discarded()) return 0;

  const json written = BuildAndWrite(document);
  if (written.is_null()) return 0;
  // What the game writes back is a scene it reads again as the same objects.
  const json again = BuildAndWrite(written);
  Check(!again.is_null(), "a written scene is refused when read back");
  Check(again == written, "a written scene reads back as other objects");
  return 0;
}
