// The game as a program on a copy of its assets with a damaged scene file: the run ends
// with a message naming the file and the fault and its own exit code, and the saved game
// is not written at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>

#include "Process.h"
#include "app/GameSession.h"

using namespace Velmora::Testing;
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

using Velmora::App::kExitAssets;

namespace {

// Replaces the first string under any key for which `pick` says yes, depth first.
bool ReplaceFirstString(json& node, const std::function<bool(const std::string& key,
                                                             const std::string& value)>& pick,
                        const std::string& replacement, const std::string& key = "") {
  if (node.is_string()) {
    if (!pick(key, node.get<std::string>())) return false;
    node = replacement;
    return true;
  }
  if (node.is_object()) {
    for (auto& [name, child] : node.items()) {
      if (ReplaceFirstString(child, pick, replacement, name)) return true;
    }
  } else if (node.is_array()) {
    for (json& child : node) {
      if (ReplaceFirstString(child, pick, replacement, key)) return true;
    }
  }
  return false;
}

std::string Damaged(const std::string& original,
                    const std::function<bool(const std::string&, const std::string&)>& pick,
                    const std::string& replacement) {
  json scene = json::parse(original, nullptr, true, /*ignore_comments=*/true);
  EXPECT_TRUE(ReplaceFirstString(scene, pick, replacement)) << replacement;
  return scene.dump(1);
}

// Runs the game with VELMORA_ASSETS pointing at `assets`.
RunResult RunOn(const fs::path& assets, const std::vector<std::string>& args,
                const fs::path& scratch) {
  const char* before = std::getenv("VELMORA_ASSETS");
  const std::string previous = before ? before : "";
  setenv("VELMORA_ASSETS", assets.c_str(), 1);
  RunResult r = RunGame(args, scratch);
  if (before) {
    setenv("VELMORA_ASSETS", previous.c_str(), 1);
  } else {
    unsetenv("VELMORA_ASSETS");
  }
  return r;
}

}  // namespace

TEST(DamagedAssets, ASceneThatCannotLoadEndsTheRunAndLeavesTheSaveUnwritten) {
  ScratchDir scratch;
  const fs::path assets = scratch / "assets";
  fs::copy(VELMORA_TEST_ASSETS, assets, fs::copy_options::recursive);
  const fs::path data = scratch / "D";
  auto played = RunOn(assets, {"--headless", "--seconds", "3", "--skip-tutorial", "--data-dir", data},
                      scratch.path());
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const fs::path db = data / "velmora.db";
  const std::string saved = ReadFile(db);
  ASSERT_FALSE(saved.empty());

  const std::string game = ReadFile(assets / "scenes" / "GamePlay.json");
  const std::string loader = ReadFile(assets / "scenes" / "Loader.json");
  auto isReference = [](const std::string&, const std::string& value) {
    return value.starts_with("/") && value.size() > 1;
  };
  auto isType = [](const std::string& key, const std::string&) { return key == "type"; };
  struct Case {
    const char* name;
    const char* file;
    std::string text;  // the file's new content; none makes it a folder
    bool folder;
    const char* message;
  };
  const Case cases[] = {
      {"truncated", "GamePlay.json", game.substr(0, game.size() / 2), false,
       "scenes/GamePlay.json: not valid JSON"},
      {"empty", "GamePlay.json", "", false, "scenes/GamePlay.json: not valid JSON"},
      {"not JSON", "GamePlay.json", "<scene>GamePlay</scene>\n", false,
       "scenes/GamePlay.json: not valid JSON"},
      {"dangling reference", "GamePlay.json", Damaged(game, isReference, "/Nowhere/At/All"), false,
       "no object at \"/Nowhere/At/All\""},
      {"unknown component", "GamePlay.json", Damaged(game, isType, "NoSuchComponent"), false,
       "unknown component type \"NoSuchComponent\""},
      {"folder", "GamePlay.json", "", true, "it is a folder, not a file"},
      {"broken loader", "Loader.json", "{", false, "scenes/Loader.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = assets / "scenes" / c.file;
    fs::remove_all(file);
    if (c.folder) {
      fs::create_directories(file);
    } else {
      std::ofstream(file, std::ios::binary) << c.text;
    }
    const auto writtenAt = fs::last_write_time(db);
    auto r = RunOn(assets, {"--headless", "--seconds", "5", "--data-dir", data}, scratch.path());
    EXPECT_EQ(r.exitCode, kExitAssets) << r.err;
    EXPECT_NE(r.err.find("velmora: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(db), saved);
    EXPECT_EQ(fs::last_write_time(db), writtenAt);
    fs::remove_all(file);
    std::ofstream(file, std::ios::binary) << (std::string(c.file) == "Loader.json" ? loader : game);
  }
}
