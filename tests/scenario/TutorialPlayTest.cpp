// A fresh install played through the first-time tutorial by a touch script, through the
// real executable and its input path only; and one that quits in the middle of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Process.h"
#include "StoreSnapshot.h"
#include "support/StoreBackups.h"

using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

class TutorialPlay : public ::testing::Test {
 protected:
  fs::path Data() const { return scratch_.path() / "D"; }
  StoreSnapshot Saved() const { return ReadStore(Data() / "velmora.db"); }

  // A run as a player starts the game: no tutorial skipped.
  RunResult Run(const std::string& script, double seconds) const {
    const fs::path file = scratch_.path() / "play.txt";
    std::ofstream(file) << script;
    return RunGame({"--headless", "--script", file, "--seconds", std::to_string(seconds),
                    "--data-dir", Data()},
                   scratch_.path());
  }
  // The design events sent so far, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    std::ifstream in(Data() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) events.push_back(nlohmann::json::parse(line)["event"]);
    }
    return events;
  }
  std::vector<fs::path> Backups() const { return Velmora::Testing::Backups(Data()); }

  ScratchDir scratch_;
};

constexpr const char* kStepFlags[] = {"Velmora_IsLineConnectingTutorialDone",
                                      "Velmora_IsTapOnNodeTutoDone",
                                      "Velmora_IsNodeUpgradeTutoDone",
                                      "Velmora_IsPartUnlockTutorialDone"};

// The opening zoom ends at 3 s with the line hand on the head's first two nodes; a line
// between them ends step 1. Its cells raise the level (the popup is closed) and pass the
// head's first node price before 120 s, which starts step 2; the tap on the node opens its
// popup with the upgrade hand (step 3); the upgrade lets the first part be bought, which
// starts step 4 with its camera move. The line's first skill is ready before 175 s: the
// claim step leads through the growth button, the first row, the claim and the close
// button to the hint, whose button shows the pinch hint and ends the tutorial.
#define ROW "GrowthPanel/InfoPanel/Window/Viewport/Content/GrowthSection/SubOrganRoot/SubOrgan0"
constexpr const char* kWholeTutorial =
    "at 4 drag node Head 1 node Head 2 over 1\n"
    "at 124 tap ui LevelUp/Popup/Panel/OkButton\n"
    "at 125 tap node Head 1\n"
    "at 126 tap ui NodeUpgrade/Popup/Bg\n"
    "at 127.5 tap part Head 1\n"
    "at 180 tap ui GrowthButton/Root/Button\n"
    "at 181 tap ui " ROW "/Expand\n"
    "at 182 tap ui " ROW "/SkillRoot/Skill1/ClaimButton\n"
    "at 183 tap ui GrowthPanel/InfoPanel/Window/Close\n"
    "at 184 tap ui AsManyConnection/Button\n"
    "at 186 quit\n";
#undef ROW

}  // namespace

TEST_F(TutorialPlay, AFreshInstallIsLedThroughTheWholeTutorialAndARestartKeepsTheStore) {
  RunResult r = Run(kWholeTutorial, 300);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const StoreSnapshot saved = Saved();
  for (const char* flag : kStepFlags) EXPECT_EQ(saved.count(flag) ? saved.at(flag) : "", "1") << flag;
  EXPECT_EQ(saved.at("IsGrowthClaimButtonTutoDone"), "1");
  EXPECT_EQ(saved.at("HeadUnlockPart"), "0,1");
  EXPECT_EQ(saved.at("HeadNodeUpgradeLevel"), "1");
  EXPECT_EQ(nlohmann::json::parse(saved.at("nodedata_Head_1"))["claimButtonStatus"], 4)
      << "the skill is claimed";

  // Only design events of the tutorial and of play, the tutorial's in their order.
  std::vector<std::string> ftue;
  const std::vector<std::string> all = Events();
  for (const std::string& e : all) {
    ASSERT_TRUE(e.starts_with("ftue:") || e.starts_with("game_play:")) << e;
    if (e.starts_with("ftue:")) ftue.push_back(e.substr(5));
  }
  EXPECT_EQ(ftue, (std::vector<std::string>{"ftue_line_connect_start", "ftue_line_connect_complete",
                                            "ftue_tap_on_node_start", "ftue_tap_on_node_complete",
                                            "ftue_part_unlock_start", "ftue_part_unlock_complete",
                                            "ftue_claimt_start", "ftue_claim_complete"}));
  EXPECT_NE(std::find(all.begin(), all.end(), "game_play:part_unlock:head:1"), all.end());

  // The next start keeps everything and leads no step again.
  r = Run("at 4 quit\n", 30);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const StoreSnapshot next = Saved();
  for (const auto& [key, value] : saved) {
    if (key != "currentfact" && key != "nuron_currency" && key.rfind("nodedata_", 0) != 0 &&
        key != "totalCellsGenerated") {
      EXPECT_EQ(next.count(key) ? next.at(key) : "<gone>", value) << key;
    }
  }
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(Events().size(), all.size()) << "no design event at a quiet start";
}

TEST_F(TutorialPlay, QuittingInTheMiddleStartsTheNextLaunchFromNothingWithABackup) {
  RunResult r = Run("at 4 drag node Head 1 node Head 2 over 1\nat 8 quit\n", 30);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const StoreSnapshot quit = Saved();
  ASSERT_EQ(quit.at("Velmora_IsLineConnectingTutorialDone"), "1");
  ASSERT_TRUE(quit.count("totalLineConnected"));

  r = Run("at 8 quit\n", 30);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const StoreSnapshot next = Saved();
  EXPECT_FALSE(next.count("Velmora_IsLineConnectingTutorialDone"));
  EXPECT_FALSE(next.count("totalLineConnected")) << "nothing of the first run is kept";
  const std::vector<fs::path> backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadStore(backups[0]), quit);
  // The tutorial begins again: the line hand is shown a second time.
  const std::vector<std::string> all = Events();
  EXPECT_EQ(std::count(all.begin(), all.end(), "ftue:ftue_line_connect_start"), 2);
}
