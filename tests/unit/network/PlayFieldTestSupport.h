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
#include "support/GameSceneTest.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/GamePlayUI.h"
#include "ui/UIHandler.h"

namespace Velmora::Testing {

class PlayFieldScene : public GameSceneTest {
 protected:
  // Loads the field and runs its first frame, so every Start has run.
  void Load() {
    StartScene(std::filesystem::path(__FILE__).parent_path() / "fixtures" / "PlayField.json");
  }

  LineManager& Lines() { return *LineManager::Instance; }
  GamePlayUI& PlayUI() { return *UIHandler::Instance->gamePlayUI; }
  static double Nuron() { return GameCurrencyHandler::nuron().RealValue(); }
};

}  // namespace Velmora::Testing
