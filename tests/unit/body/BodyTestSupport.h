// A small game scene for the body and progression tests: three regions (an open Head
// with six parts, a locked Torso with two, a locked LeftHand with one) linked by
// neighbours across regions, loaded from fixtures/Body.json through the scene loader
// with the real display templates. Each test gets its own store, world and clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameComponents.h"
#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "body/BodyPartResources.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "core/IdleCurrencyPrefs.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"
#include "support/GameSceneTest.h"
#include "tutorial/TutorialPrefs.h"

namespace Velmora::Testing {

class BodyScene : public GameSceneTest {
 protected:
  // Loads the scene and runs its first frame (every Start, so the regions are set up).
  // Loading again starts a new game on the same store.
  void Load() {
    StartScene(std::filesystem::path(__FILE__).parent_path() / "fixtures" / "Body.json");
  }

  GameCurrencyHandler& Currency() { return *GameCurrencyHandler::Instance; }
  TutorialPrefs& Flags() { return *TutorialPrefs::Instance; }

  // The state display a part shows now (the last child of templateRoot not being destroyed).
  static Platform::GameObject* Display(BodyPart& part) {
    Platform::GameObject* shown = nullptr;
    for (Platform::Transform* child : part.templateRoot->children()) {
      if (!child->gameObject().destroyPending()) shown = &child->gameObject();
    }
    return shown;
  }
  static std::string DisplayText(BodyPart& part, std::string_view child) {
    Platform::GameObject* display = Display(part);
    if (!display) return "<no display>";
    Platform::Transform* found = display->transform().Find(child);
    Platform::Text* text = found ? found->gameObject().GetComponent<Platform::Text>() : nullptr;
    return text ? text->text() : "<no text>";
  }
  static int LiveDisplays(BodyPart& part) {
    int count = 0;
    for (Platform::Transform* child : part.templateRoot->children()) {
      count += child->gameObject().destroyPending() ? 0 : 1;
    }
    return count;
  }
};

}  // namespace Velmora::Testing
