/*
 * Runs the scene load as a routine that waits one second, starts the load and then polls it once a
 * frame until it is done. Each enabling stops the routine held in loading_ before starting a new
 * one.
 */
#include "core/GameInit_AfterBrelvik.h"

#include <string>

#include "platform/Log.h"
#include "platform/scene/SceneManager.h"

namespace Velmora {

void GameInit_AfterBrelvik::Init() {
  StopRoutine(loading_);
  loading_ = StartRoutine(LoadGameScene());
}

Platform::Routine GameInit_AfterBrelvik::LoadGameScene() {
  Platform::Log::Write("LOADING SCENE");
  co_await Platform::Seconds{1.0f};
  Platform::AsyncLoad& load = Platform::SceneManager::LoadSceneAsync(kGameSceneName);
  load.allowSceneActivation = false;
  while (!load.isDone()) {
    // Read once per frame, so the label and the 90% test use the same value; 0.456 shows as "45%".
    const float progress = load.progress();
    if (Platform::Text* label = percentage.Get()) {
      label->SetText(std::to_string(static_cast<int>(progress * 100.0f)) + "%");
    }
    if (progress >= 0.9f) load.allowSceneActivation = true;
    co_await Platform::NextFrame{};
  }
}

}  // namespace Velmora
