// The start-up line the benchmark runner reads: one line, written in the frame that first
// presents the game scene after the loader, never before it and never again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "platform/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/WindowedGame.h"

using namespace Velmora;

namespace {

constexpr const char* kLine = "First game scene frame presented";

}  // namespace

TEST(StartupLog, TheFirstPresentedGameSceneFrameIsLoggedOnceWithTheTimeSinceLaunch) {
  Platform::Log::ScopedCapture log;
  App::SessionConfig config = Testing::GamePlayConfig();
  config.firstScene = "Loader";
  config.window = true;
  auto session = Testing::StartSession(config);
  ASSERT_TRUE(session);

  // The loader waits a second of game time, then reads the scene on a worker thread. The
  // frames are paced as a real display paces them, so game time does not outrun the clock.
  int frame = 0;
  for (; frame < 1200 && Platform::SceneManager::ActiveSceneName() != "GamePlay"; ++frame) {
    EXPECT_EQ(log.Count(kLine), 0) << "frame " << frame;
    session->Frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
  ASSERT_EQ(Platform::SceneManager::ActiveSceneName(), "GamePlay");
  EXPECT_EQ(log.Count(kLine), 1);
  for (int i = 0; i < 30; ++i) session->Frame(1.0f / 60);
  EXPECT_EQ(log.Count(kLine), 1);

  double seconds = -1;
  for (const std::string& line : log.Lines()) {
    if (line.find(kLine) != std::string::npos) {
      std::sscanf(line.c_str(), "First game scene frame presented %lf s after launch", &seconds);
    }
  }
  // This test program has been running for at least the loader's second.
  EXPECT_GE(seconds, 1.0);
}

TEST(StartupLog, AHeadlessGameWritesNoStartupLine) {
  Platform::Log::ScopedCapture log;
  auto session = Testing::StartSession(Testing::GamePlayConfig());
  ASSERT_TRUE(session);
  session->RunFrames(10, 1.0f / 60);
  EXPECT_EQ(log.Count(kLine), 0);
}
