// The real game scene in a session of its own, past the first-time tutorial, saving into a
// data folder: the start of the in-process scenario tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "support/WindowedGame.h"

namespace Velmora::Testing {

// nullptr with `error` set when the session cannot start.
inline std::unique_ptr<App::GameSession> StartGameScene(const std::filesystem::path& dataDir,
                                                        std::string& error) {
  App::SessionConfig config = GamePlayConfig();
  config.dataDir = dataDir;
  int code = 0;
  return App::GameSession::Start(config, error, code);
}

}  // namespace Velmora::Testing
