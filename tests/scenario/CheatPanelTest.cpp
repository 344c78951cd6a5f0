// The testers' cheat panel in the game: opened by holding the hidden control, its wipe
// armed by a button, and the store read back from the file after the game quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenario/SavedGame.h"
#include "support/StoreBackups.h"

using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

// Holds the hidden control (a drag that never moves) for `seconds`, then presses panel
// buttons; only a panel that opened has buttons to press.
std::string HoldThenPress(double seconds, const std::string& buttons) {
  std::string script = "at 3 drag ui CheatEnable ui CheatEnable over " + std::to_string(seconds) +
                       "\n";
  double at = 4 + seconds;
  for (size_t start = 0; start < buttons.size();) {
    size_t end = buttons.find(' ', start);
    if (end == std::string::npos) end = buttons.size();
    script += "at " + std::to_string(at) + " tap ui CheatPanel/" +
              buttons.substr(start, end - start) + "\n";
    at += 0.5;
    start = end + 1;
  }
  return script + "at " + std::to_string(at + 0.5) + " quit\n";
}

}  // namespace

TEST(CheatPanel, AnArmedWipeEmptiesTheStoreAtQuitAndTheNextStartBeginsFromNothing) {
  const struct {
    double hold;
    const char* buttons;
    bool opens;
    bool wiped;
  } cases[] = {
      {4.5, "ClearOnLaunch", true, true},
      {4.5, "ClearOnLaunch DontClearOnLaunch", true, false},
      {3.5, "ClearOnLaunch", false, false},  // too short a hold: the panel stays shut
  };
  ScratchDir freshScratch;
  SavedGame fresh(freshScratch);
  fresh.Play("", 3);
  const StoreSnapshot freshStart = fresh.Saved();
  ASSERT_FALSE(freshStart.empty());

  for (const auto& c : cases) {
    ScratchDir scratch;
    SavedGame game(scratch);
    game.Seed({}, {{"nuron_currency", "0.5-3"}});
    const RunResult run = game.Run(HoldThenPress(c.hold, c.buttons), 30);
    if (c.opens) {
      ASSERT_EQ(run.exitCode, 0) << run.err;
    } else {
      EXPECT_NE(run.err.find("ui CheatPanel/" + std::string(c.buttons) + " does not exist"),
                std::string::npos)
          << run.err;
    }
    const StoreSnapshot afterQuit = game.Saved();
    if (c.wiped) {
      EXPECT_TRUE(afterQuit.empty()) << afterQuit.size() << " keys left, first "
                                     << afterQuit.begin()->first;
      EXPECT_FALSE(Backups(game.Data()).empty()) << "the store is copied aside before the wipe";
    } else {
      EXPECT_EQ(afterQuit.count("nuron_currency"), 1u) << c.buttons << " hold " << c.hold;
      EXPECT_EQ(afterQuit.count("IsClearOnLaunch") ? afterQuit.at("IsClearOnLaunch") : "0", "0");
    }

    game.Play("", 3);
    const StoreSnapshot next = game.Saved();
    EXPECT_EQ(next.count("IsClearOnLaunch") ? next.at("IsClearOnLaunch") : "0", "0");
    if (c.wiped) {
      // Key for key what a first start writes: nothing of the earlier game came back.
      EXPECT_EQ(next, freshStart);
    } else {
      EXPECT_EQ(next.at("nuron_currency"), afterQuit.at("nuron_currency"));
    }
  }
}

TEST(CheatPanel, CurrencyAndLevelButtonsChangeWhatIsSaved) {
  const struct {
    const char* buttons;
    const char* key;
    std::string value;
  } cases[] = {
      // 500 + 2e61, normalised: 0.2 x 10^62 (the 500 is far below the value's precision).
      {"AddCash AddCash", "nuron_currency", "0.2-62"},
      {"AddGems", "dna_currency", "110"},
      {"IncreaseLevel IncreaseLevel", "CurrentLevel", "3"},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    SavedGame game(scratch);
    game.Seed({{"dna_currency", 10}, {"CurrentLevel", 1}}, {{"nuron_currency", "0.5-3"}});
    game.Play(HoldThenPress(4.5, c.buttons), 30);
    const StoreSnapshot saved = game.Saved();
    ASSERT_EQ(saved.count(c.key), 1u) << c.buttons;
    EXPECT_EQ(saved.at(c.key), c.value) << c.buttons;
  }
}

// With the game's interface hidden its buttons cannot be found by a finger; the panel,
// on a canvas of its own, brings it back.
TEST(CheatPanel, DisableUIHidesTheGamesInterfaceAndEnableUIBringsItBack) {
  ScratchDir scratch;
  SavedGame game(scratch);
  std::string script = HoldThenPress(4.5, "DisableUI");
  script.insert(script.rfind("at "), "at 9.5 tap ui GamePlayPanel\n");
  const RunResult hidden = game.Run(script, 30);
  EXPECT_NE(hidden.err.find("ui GamePlayPanel does not exist"), std::string::npos) << hidden.err;

  script = HoldThenPress(4.5, "DisableUI EnableUI");
  script.insert(script.rfind("at "), "at 10 tap ui GamePlayPanel\n");
  const RunResult shown = game.Run(script, 30);
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
}
