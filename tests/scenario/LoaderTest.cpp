// From the publisher SDK's ready callback to the first frames of the game scene.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialPrefs.h"

using namespace Velmora;

namespace {

// The config is taken by value so the assets root can be filled in here. A failed start is only an
// EXPECT, since ASSERT cannot be used in a function that returns a value; the caller has to assert
// the returned pointer before using it.
std::unique_ptr<App::GameSession> StartSession(App::SessionConfig config = {}) {
  config.assetsRoot = VELMORA_TEST_ASSETS;
  std::string error;
  int code = 0;
  auto session = App::GameSession::Start(config, error, code);
  EXPECT_TRUE(session) << error;
  return session;
}

}  // namespace

TEST(Loader, ShowsTheLoadPercentageThenActivatesTheGameScene) {
  Platform::Log::ScopedCapture log;
  auto game = StartSession();
  ASSERT_TRUE(game);
  const float dt = 1.0f / 60;
  int highest = -1, frames = 0;
  std::vector<std::string> shown;
  // 600 frames at 1/60 s are ten seconds of game time, so a load that stalls ends the loop and
  // fails at the scene name check below instead of hanging.
  while (Platform::SceneManager::ActiveSceneName() == "Loader" && frames < 600) {
    game->Frame(dt);
    ++frames;
    if (auto* obj = game->world().Find("/Canvas/Percentage")) {
      const std::string& text = obj->GetComponent<Platform::Text>()->text();
      // A text that stays up for many frames is recorded once; only a change adds an entry.
      if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    }
  }
  ASSERT_EQ(Platform::SceneManager::ActiveSceneName(), "GamePlay") << frames;
  // One second's wait comes before the load starts.
  EXPECT_GE(frames * dt, 1.0f);
  ASSERT_FALSE(shown.empty());
  for (const auto& s : shown) {
    ASSERT_EQ(s.back(), '%') << s;
    // stoi stops at the percent sign, so "45%" gives 45.
    highest = std::max(highest, std::stoi(s));
  }
  EXPECT_LE(highest, 90);
  EXPECT_EQ(log.Count("LOADING SCENE"), 1);

  ASSERT_NE(GameManager::Instance, nullptr);
  ASSERT_NE(TutorialPrefs::Instance, nullptr);
  int ticks = 0;
  GameManager::Instance->onOperate.Add([&] { ++ticks; });
  game->RunSeconds(3.0, dt);
  EXPECT_GE(ticks, 2);
  EXPECT_LE(ticks, 3);
}
