// The game as a program on a copy of its assets with a damaged scene file, a missing sprite
// or sound, or no font to draw its texts: the run ends with a message naming the file and the fault
// and its own exit code, and the saved game is not written at all.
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
  auto isReference = [](const std::string&, const std::string& value) {
    return value.starts_with("/") && value.size() > 1;
  };
  auto isType = [](const std::string& key, const std::string&) { return key == "type"; };
  // Sprites and fonts are only looked at once the scene is built or a window opens: a
  // damaged install must still be refused before the game plays or saves.
  const fs::path emptyFonts = scratch / "fonts.conf";
  std::ofstream(emptyFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  enum class Damage { Text, Folder, Missing, NoFont };
  struct Case {
    const char* name;
    const char* file;  // under the assets folder
    Damage damage;
    std::string text;  // the file's new content
    const char* message;
  };
  const Case cases[] = {
      {"truncated", "scenes/GamePlay.json", Damage::Text, game.substr(0, game.size() / 2),
       "scenes/GamePlay.json: not valid JSON"},
      {"empty", "scenes/GamePlay.json", Damage::Text, "", "scenes/GamePlay.json: not valid JSON"},
      {"not JSON", "scenes/GamePlay.json", Damage::Text, "<scene>GamePlay</scene>\n",
       "scenes/GamePlay.json: not valid JSON"},
      {"dangling reference", "scenes/GamePlay.json", Damage::Text,
       Damaged(game, isReference, "/Nowhere/At/All"), "no object at \"/Nowhere/At/All\""},
      {"unknown component", "scenes/GamePlay.json", Damage::Text,
       Damaged(game, isType, "NoSuchComponent"), "unknown component type \"NoSuchComponent\""},
      {"folder", "scenes/GamePlay.json", Damage::Folder, "", "it is a folder, not a file"},
      {"broken loader", "scenes/Loader.json", Damage::Text, "{",
       "scenes/Loader.json: not valid JSON"},
      {"missing sprite", "art/node_level0.svg", Damage::Missing, "",
       "scenes/GamePlay.json: cannot read sprite art/node_level0.svg: no such file"},
      {"sprite that is a folder", "art/icon_nuron.svg", Damage::Folder, "",
       "cannot read sprite art/icon_nuron.svg: it is a folder, not a file"},
      {"missing sound", "audio/tap.wav", Damage::Missing, "",
       "scenes/GamePlay.json: cannot read sound audio/tap.wav: no such file"},
      {"no font", "", Damage::NoFont, "", "no font for the texts"},
  };
  const char* fontsBefore = std::getenv("FONTCONFIG_FILE");
  const std::string fontsConfig = fontsBefore ? fontsBefore : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = assets / c.file;
    const std::string original = c.damage == Damage::NoFont ? "" : ReadFile(file);
    std::vector<std::string> args = {"--headless", "--seconds", "5", "--data-dir", data};
    switch (c.damage) {
      case Damage::Text:
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        break;
      case Damage::Folder:
        fs::remove(file);
        fs::create_directories(file);
        break;
      case Damage::Missing:
        fs::remove(file);
        break;
      case Damage::NoFont:
        // The font is looked for only with a window (offscreen under the test runner).
        setenv("FONTCONFIG_FILE", emptyFonts.c_str(), 1);
        args = {"--frames", "30", "--data-dir", data};
        break;
    }
    const auto writtenAt = fs::last_write_time(db);
    auto r = RunOn(assets, args, scratch.path());
    if (fontsBefore) {
      setenv("FONTCONFIG_FILE", fontsConfig.c_str(), 1);
    } else {
      unsetenv("FONTCONFIG_FILE");
    }
    EXPECT_EQ(r.exitCode, kExitAssets) << r.err;
    EXPECT_NE(r.err.find("velmora: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(db), saved);
    EXPECT_EQ(fs::last_write_time(db), writtenAt);
    if (c.damage != Damage::NoFont) {
      fs::remove_all(file);
      std::ofstream(file, std::ios::binary) << original;
    }
  }
}
