// The real game scene past the first-time tutorial, its store in memory: the session
// config every in-process game test starts from, the start of a session that fails the
// test when it cannot start, and the start of the window tests (a real renderer on SDL's
// offscreen driver under ctest) in the window sizes they check.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"

namespace Velmora::Testing {

inline App::SessionConfig GamePlayConfig() {
  App::SessionConfig config;
  config.assetsRoot = VELMORA_TEST_ASSETS;
  config.firstScene = "GamePlay";
  config.skipTutorial = true;
  return config;
}

// nullptr, after a failed expectation that names the reason, when the session cannot start.
inline std::unique_ptr<App::GameSession> StartSession(const App::SessionConfig& config) {
  std::string error;
  int code = 0;
  auto session = App::GameSession::Start(config, error, code);
  EXPECT_TRUE(session) << error;
  return session;
}

// nullptr with `error` set when the session cannot start.
inline std::unique_ptr<App::GameSession> StartWindowedGame(int width, int height,
                                                           std::string& error) {
  App::SessionConfig config = GamePlayConfig();
  config.window = true;
  config.windowWidth = width;
  config.windowHeight = height;
  int code = 0;
  return App::GameSession::Start(config, error, code);
}

struct WindowSize {
  int width, height;
  std::string Label() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// A phone held upright and a desktop: the layouts must hold in both orientations.
inline constexpr WindowSize kPhoneAndDesktop[] = {{1080, 1920}, {1920, 1080}};

}  // namespace Velmora::Testing
