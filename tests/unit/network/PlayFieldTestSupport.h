// A small play field for the network tests, loaded from fixtures/PlayField.json: an open
// Head region (3 nuron per unit) whose part 0 carries seven nodes on the camera's view and
// whose locked part 1 is an in-world button, a locked Torso region (4 per unit) with one
// node 10 units below the first Head node, ground inside and outside the body, the camera
// with its pan and zoom, the touch handling, the dragged line and the play field's screen
// interface under a top bar. Frames are the engine's own frame. Each test gets its own
// store, world and clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameComponents.h"
#include "body/BaseController.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrencyPrefs.h"
#include "network/LineManager.h"
#include "network/Node.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "support/FreshGame.h"
#include "support/MemoryStore.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/GamePlayUI.h"
#include "ui/UIHandler.h"

namespace Velmora::Testing {

class PlayFieldScene : public ::testing::Test, private FreshGame {
 protected:
  static constexpr OrganOfBody Head = OrganOfBody::Head;
  static constexpr OrganOfBody Torso = OrganOfBody::Torso;

  PlayFieldScene() {
    BindIdleCurrencyToPrefs();
    Platform::RegisterPlatformComponents();
    App::RegisterGameComponents();
    previousRoot_ = Platform::Assets::Root();
    Platform::Assets::SetRoot(VELMORA_TEST_ASSETS);
    Platform::ObjectTemplate::ClearCache();
  }
  ~PlayFieldScene() override {
    world_.reset();
    Platform::Assets::SetRoot(previousRoot_);
  }

  // A returning player past the tutorial: nothing is wiped, pan and zoom are open.
  void StoreTutorialDone() {
    for (const char* key : {TutorialPrefs::kGrowthClaimKey, TutorialPrefs::kLineConnectKey,
                            TutorialPrefs::kTapOnNodeKey, TutorialPrefs::kNodeUpgradeKey,
                            TutorialPrefs::kPartUnlockKey}) {
      Platform::Prefs::SetInt(key, 1);
    }
  }

  // Loads the field and runs its first frame, so every Start has run.
  void Load() {
    world_.reset();
    world_ = std::make_unique<Platform::ScopedWorld>();
    const auto file =
        std::filesystem::path(__FILE__).parent_path() / "fixtures" / "PlayField.json";
    Platform::SceneFile::Build(world(), Platform::SceneFile::ReadPath(file), "PlayField.json");
    Frame();
  }

  void Frame(float dt = 1.0f / 60) { Frame(nullptr, dt); }
  void Frame(const Platform::FrameEvents* events, float dt = 1.0f / 60) {
    Platform::RunFrame(world(), dt, events);
  }
  void RunSeconds(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds; t += dt) Frame(dt);
  }

  Platform::World& world() { return world_->world(); }
  LineManager& Lines() { return *LineManager::Instance; }
  GamePlayUI& PlayUI() { return *UIHandler::Instance->gamePlayUI; }
  Node& N(OrganOfBody organ, int id) {
    Node* node = GameManager::Instance->GetController(organ)->GetNode(id);
    if (!node) throw std::runtime_error("no such node in the fixture");
    return *node;
  }

  void SetNuron(IdleCurrency value) {
    IdleCurrency::SetIdleCurrency(GameCurrencyHandler::kNuronKey, value);
  }
  static double Nuron() { return GameCurrencyHandler::nuron().RealValue(); }

 private:
  Testing::ScopedMemoryStore store_;
  std::unique_ptr<Platform::ScopedWorld> world_;
  std::filesystem::path previousRoot_;
};

}  // namespace Velmora::Testing
