// The base of the test fixtures that run game code on a small scene file: a fresh game
// (every service reset), an in-memory store, the component types registered, the assets
// folder of the sources, the engine's own frame, and the ways into the scene's regions,
// parts and nodes. Each test gets its own store, world and clock; loading a scene again
// starts a new game on the same store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/GameComponents.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrencyPrefs.h"
#include "network/Node.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Routine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "progression/LockUnlockDataHandler.h"
#include "support/FreshGame.h"
#include "support/MemoryStore.h"
#include "support/ScopedAssetsRoot.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora::Testing {

class GameSceneTest : public ::testing::Test, private FreshGame {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr OrganOfBody Head = OrganOfBody::Head;
  static constexpr OrganOfBody Torso = OrganOfBody::Torso;
  static constexpr OrganOfBody LeftHand = OrganOfBody::LeftHand;

  GameSceneTest() {
    BindIdleCurrencyToPrefs();
    Platform::RegisterPlatformComponents();
    App::RegisterGameComponents();
    Platform::ObjectTemplate::ClearCache();
  }
  ~GameSceneTest() override { EndScene(); }

  // Store values a returning player would have: a finished tutorial is never wiped.
  static void StoreTutorialDone() {
    for (const char* key : {TutorialPrefs::kGrowthClaimKey, TutorialPrefs::kLineConnectKey,
                            TutorialPrefs::kTapOnNodeKey, TutorialPrefs::kNodeUpgradeKey,
                            TutorialPrefs::kPartUnlockKey}) {
      Platform::Prefs::SetInt(key, 1);
    }
  }

  // Builds the scene file into a new world (the previous one ends first). No frame runs.
  void BuildScene(const std::filesystem::path& file) {
    EndScene();
    world_ = std::make_unique<Platform::ScopedWorld>();
    Platform::SceneFile::Build(world(), Platform::SceneFile::ReadPath(file),
                               file.filename().string());
  }
  // Builds the scene file and runs its first frame, so every Start has run.
  void StartScene(const std::filesystem::path& file) {
    BuildScene(file);
    Frame();
  }
  // Ends the scene: every active object is switched off and destroyed, as at quitting.
  void EndScene() {
    Platform::Routines::Reset();
    world_.reset();
  }

  void Frame(float dt = kFrame) { Platform::RunFrame(world(), dt); }
  void Frame(const Platform::FrameEvents* events, float dt = kFrame) {
    Platform::RunFrame(world(), dt, events);
  }
  void RunSeconds(float seconds, float dt = kFrame) {
    for (float t = 0; t < seconds; t += dt) Frame(dt);
  }

  GameManager& Game() { return *GameManager::Instance; }
  LockUnlockDataHandler& Progression() { return *LockUnlockDataHandler::Current(); }
  BaseController& Region(OrganOfBody organ) { return *Game().GetController(organ); }
  BodyPart& Part(OrganOfBody organ, int id) {
    BodyPart* part = Region(organ).GetBodyPart(id);
    if (!part) throw std::runtime_error("no such part in the fixture");
    return *part;
  }
  Node& N(OrganOfBody organ, int id) {
    Node* node = Region(organ).GetNode(id);
    if (!node) throw std::runtime_error("no such node in the fixture");
    return *node;
  }

  void SetNuron(IdleCurrency value) {
    IdleCurrency::SetIdleCurrency(GameCurrencyHandler::kNuronKey, value);
  }
  static std::string Stored(std::string_view key) { return Platform::Prefs::GetString(key); }

  Platform::World& world() { return world_->world(); }
  Platform::PrefsStore& store() { return store_.store(); }

 private:
  ScopedAssetsRoot assets_{VELMORA_TEST_ASSETS};
  ScopedMemoryStore store_;
  std::unique_ptr<Platform::ScopedWorld> world_;
};

}  // namespace Velmora::Testing
