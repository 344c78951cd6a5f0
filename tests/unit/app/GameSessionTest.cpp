#include "app/GameSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/Analytics.h"
#include "unit/platform/TempFolder.h"

namespace Velmora::App {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One process, two games in a row (as the scenario tests run them): the second has no data
// folder and must not append to the first one's analytics file.
TEST(GameSessions, ALaterGameWithoutADataFolderWritesNoAnalyticsIntoTheEarlierOne) {
  Platform::Testing::TempFolder folder;
  SessionConfig withFolder;
  withFolder.assetsRoot = VELMORA_TEST_ASSETS;
  withFolder.dataDir = folder.path();
  SessionConfig withoutFolder;
  withoutFolder.assetsRoot = VELMORA_TEST_ASSETS;
  std::string error;
  int code = 0;
  {
    auto game = GameSession::Start(withFolder, error, code);
    ASSERT_TRUE(game) << error;
    Platform::Analytics::SendDesignEvent("first:game");
  }
  {
    auto game = GameSession::Start(withoutFolder, error, code);
    ASSERT_TRUE(game) << error;
    Platform::Analytics::SendDesignEvent("second:game");
  }
  const std::string written = ReadAll(folder.path() / Platform::Analytics::kFileName);
  EXPECT_NE(written.find("first:game"), std::string::npos);
  EXPECT_EQ(written.find("second:game"), std::string::npos);
}

}  // namespace
}  // namespace Velmora::App
