// A first session played by a scripted player: the tutorial by touches, then a player
// that keeps buying what it can pay for (lines, node upgrades, the two global upgrades,
// parts, regions), headless at the game's frame time. At each checkpoint minute of the
// pacing table in assets/README.md ("Checkpoints") the game's figures are compared with
// it; at the end the saved store must agree and the log must hold no error.
//
// The short form plays 5 minutes; the half-hour one is disabled here and run by hand
// (README, "First session"): velmora_scenario_tests --gtest_also_run_disabled_tests
// --gtest_filter='FirstSessionPlay.DISABLED_*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FirstSessionPlayer.h"
#include "Process.h"
#include "StoreSnapshot.h"
#include "body/BodyPart.h"
#include "core/OrganOfBody.h"
#include "network/Node.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tutorial/TutorialHandler.h"

using namespace Velmora;
using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;  // the headless game's own frame time

// One row of the pacing table; a column the table lacks stays empty.
struct Checkpoint {
  double minute = 0;
  std::map<std::string, double> values;  // by lower-case column name
};

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::stringstream in(row);
  std::string cell;
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) {
    cell.erase(0, cell.find_first_not_of(" \t"));
    cell.erase(cell.find_last_not_of(" \t") + 1);
    cells.push_back(cell);
  }
  if (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

std::optional<double> Number(std::string text) {
  std::erase(text, ',');
  std::erase(text, '`');
  double scale = 1;
  if (!text.empty()) {
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    const std::string suffixes = "KMBT";
    if (const auto at = suffixes.find(last); at != std::string::npos) {
      scale = std::pow(1000.0, static_cast<double>(at + 1));
      text.pop_back();
    }
  }
  try {
    size_t used = 0;
    const double value = std::stod(text, &used);
    if (used == 0) return std::nullopt;
    return value * scale;
  } catch (...) {
    return std::nullopt;
  }
}

// The first table under the heading that names "Checkpoints".
std::vector<Checkpoint> ReadCheckpoints(const fs::path& readme) {
  std::ifstream in(readme);
  std::vector<Checkpoint> rows;
  std::vector<std::string> header;
  bool underHeading = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) {
      if (!rows.empty()) break;
      underHeading = line.find("Checkpoints") != std::string::npos;
      continue;
    }
    if (!underHeading) continue;
    if (!line.starts_with("|")) {
      if (!rows.empty()) break;
      continue;
    }
    std::vector<std::string> cells = Cells(line);
    if (header.empty()) {
      for (std::string& c : cells) {
        std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return std::tolower(ch); });
      }
      header = cells;
      continue;
    }
    if (cells.empty() || cells[0].find("---") != std::string::npos) continue;
    Checkpoint row;
    for (size_t i = 0; i < cells.size() && i < header.size(); ++i) {
      if (auto v = Number(cells[i])) {
        if (header[i] == "minute") {
          row.minute = *v;
        } else {
          row.values[header[i]] = *v;
        }
      }
    }
    if (row.minute > 0) rows.push_back(row);
  }
  return rows;
}

// The table is a greedy model of a player, this player is another: levels grow with the
// cube of the level in cells, so two levels either way is a factor of about 1.5 to 2 in
// cells; parts and lines within a quarter either way (at least 3 and 6); regions within
// one (a region opens at a level, and a level late moves it past the checkpoint); DNA
// within 2; nuron, which a greedy player spends as soon as it can, within a factor of 10.
void Compare(const Checkpoint& row, const PlayFigures& f) {
  SCOPED_TRACE("minute " + std::to_string(row.minute));
  struct Column {
    const char* name;
    double got, absolute, relative;
  };
  const Column columns[] = {{"level", double(f.level), 2, 0},  {"parts", double(f.parts), 3, 0.25},
                            {"lines", double(f.lines), 6, 0.25}, {"regions", double(f.regions), 1, 0},
                            {"dna", double(f.dna), 2, 0}};
  for (const Column& c : columns) {
    const auto it = row.values.find(c.name);
    if (it == row.values.end()) continue;
    EXPECT_NEAR(c.got, it->second, std::max(c.absolute, c.relative * it->second)) << c.name;
  }
  if (const auto it = row.values.find("nuron"); it != row.values.end()) {
    const double want = std::max(1.0, it->second);
    EXPECT_LT(std::abs(std::log10(std::max(1.0, f.nuron) / want)), 1.0)
        << "nuron " << f.nuron << " against " << want;
  }
}

// The tutorial's touches: three lines of the head's first part, the popup, the node, its
// upgrade, the part, and the growth claim; nodes are named by what the scene gives.
std::string TutorialTouches() {
  const TutorialHandler* tutorial = TutorialHandler::Instance;
  const Node* n1 = tutorial && tutorial->node1.Get() ? tutorial->node1->gameObject().GetComponent<Node>() : nullptr;
  const Node* n2 = tutorial && tutorial->node2.Get() ? tutorial->node2->gameObject().GetComponent<Node>() : nullptr;
  const BodyPart* part =
      tutorial && tutorial->partToUnlock.Get()
          ? tutorial->partToUnlock->gameObject().GetComponentInParent<BodyPart>()
          : nullptr;
  if (!n1 || !n2 || !part || !n1->bodyPart.Get()) return "";
  int third = -1;
  for (const Node* n : n1->bodyPart->listOfNode) {
    if (n != n1 && n != n2) third = n->uniqueId;
  }
  const std::string a = std::to_string(n1->uniqueId), b = std::to_string(n2->uniqueId),
                    c = std::to_string(third);
  const std::string row =
      "GrowthPanel/InfoPanel/Window/Viewport/Content/GrowthSection/SubOrganRoot/SubOrgan0";
  return "at 5.5 drag node Head " + a + " node Head " + b + " over 0.5\n" +
         "at 6.5 drag node Head " + a + " node Head " + c + " over 0.5\n" +
         "at 7.5 drag node Head " + b + " node Head " + c + " over 0.5\n" +
         "at 40 tap ui LevelUp/Popup/Panel/OkButton\n" +
         "at 65 tap node Head " + a + "\n" +
         "at 66 tap ui NodeUpgrade/Popup/Bg\n" +
         "at 67.5 tap part Head " + std::to_string(part->uniqueId) + "\n" +
         "at 95 tap ui GrowthButton/Root/Button\n" +
         "at 96 tap ui " + row + "/Expand\n" +
         "at 97 tap ui " + row + "/SkillRoot/Skill" + a + "/ClaimButton\n" +
         "at 98 tap ui GrowthPanel/InfoPanel/Window/Close\n" +
         "at 100 tap ui AsManyConnection/Button\n";
}

class FirstSessionPlay : public ::testing::Test {
 protected:
  void Play(double minutes) {
    const std::vector<Checkpoint> table = ReadCheckpoints(fs::path(VELMORA_TEST_ASSETS) / "README.md");
    PlayFigures last;
    std::map<std::string, int> actions;
    {
      Platform::Log::ScopedCapture log;
      App::SessionConfig config;
      config.assetsRoot = VELMORA_TEST_ASSETS;
      config.firstScene = "GamePlay";
      config.dataDir = scratch_ / "D";
      std::string error;
      int code = 0;
      auto game = App::GameSession::Start(config, error, code);
      ASSERT_TRUE(game) << error;
      game->Frame(kFrame);
      const std::string touches = TutorialTouches();
      ASSERT_FALSE(touches.empty()) << "the scene's tutorial nodes were not found";
      FirstSessionPlayer player(*game, touches);

      std::vector<double> stops;
      for (const Checkpoint& row : table) {
        if (row.minute <= minutes) stops.push_back(row.minute);
      }
      stops.push_back(minutes);
      std::sort(stops.begin(), stops.end());
      stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
      PlayFigures previous;
      for (double stop : stops) {
        player.PlayUntil(stop * 60, kFrame);
        ASSERT_EQ(player.error(), "");
        const PlayFigures now = ReadFigures();
        EXPECT_GE(now.level, previous.level);
        EXPECT_GE(now.parts, previous.parts);
        EXPECT_GE(now.regions, previous.regions);
        for (const Checkpoint& row : table) {
          if (row.minute == stop) Compare(row, now);
        }
        std::cout << "minute " << stop << ": level " << now.level << ", " << now.parts
                  << " parts, " << now.regions << " regions, " << now.lines << " lines, "
                  << now.nuron << " nuron, " << now.dna << " DNA, node levels " << now.nodeUpgrades
                  << ", speed " << now.speedLevel << ", earning " << now.earningLevel << "\n";
        previous = now;
      }
      last = previous;
      actions = player.actions();
      game.reset();  // saves the store
      for (const std::string& line : log.Lines()) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(lower.find("error"), std::string::npos) << line;
      }
    }
    for (const auto& [kind, count] : actions) std::cout << kind << ": " << count << "\n";

    // It really played: every kind of purchase was made, and the store kept it.
    EXPECT_GT(last.level, 1);
    EXPECT_GT(actions["line"], 3);
    EXPECT_GT(actions["part"], 0);
    EXPECT_GT(actions["node upgrade"], 0);
    EXPECT_GT(last.speedLevel, 1) << "the speed upgrade bought";
    EXPECT_GT(last.earningLevel, 1) << "the earning upgrade bought";
    const StoreSnapshot saved = ReadStore(scratch_ / "D" / "velmora.db");
    auto stored = [&](const std::string& key) { return saved.count(key) ? saved.at(key) : "<none>"; };
    EXPECT_EQ(stored("IsGrowthClaimButtonTutoDone"), "1");
    EXPECT_EQ(stored("CurrentLevel"), std::to_string(last.level));
    EXPECT_EQ(stored("dna_currency"), std::to_string(last.dna));
    int parts = 0;  // the lists' ids; a list begun empty starts with a comma
    for (OrganOfBody organ : kControllerOrder) {
      std::stringstream list(saved.count(std::string(OrganName(organ)) + "UnlockPart")
                                 ? saved.at(std::string(OrganName(organ)) + "UnlockPart")
                                 : "");
      for (std::string id; std::getline(list, id, ',');) parts += !id.empty();
    }
    EXPECT_EQ(parts, last.parts) << "the unlocked parts kept";
    if (table.empty()) GTEST_SKIP() << "assets/README.md has no Checkpoints table to compare with";
  }

  ScratchDir scratch_;
};

}  // namespace

TEST_F(FirstSessionPlay, FiveMinutesAfterAFreshStartFollowThePacingTable) { Play(5); }

TEST_F(FirstSessionPlay, DISABLED_HalfAnHourFollowsThePacingTableAndOpensARegion) {
  Play(30);
  if (HasFatalFailure()) return;
  const StoreSnapshot saved = ReadStore(scratch_ / "D" / "velmora.db");
  EXPECT_EQ(saved.count("TorsoUnlock") ? saved.at("TorsoUnlock") : "", "1") << "a region for DNA";
}
