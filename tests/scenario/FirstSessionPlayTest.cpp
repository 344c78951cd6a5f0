// A first session played by a scripted player with the pacing model's greedy policy: the
// tutorial by its hands, then the cheapest of lines, node upgrades, the two global
// upgrades, parts and regions as soon as it is affordable, and every ready skill claimed,
// headless at the game's frame time. At each checkpoint minute of the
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
#include "core/OrganOfBody.h"
#include "platform/Log.h"

using namespace Velmora;
using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;  // the headless game's own frame time
// The table's "peak nuron" is the highest balance over this many seconds before the minute:
// a greedy player's balance climbs to the next price and drops at the purchase.
constexpr double kPeakSeconds = 10;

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

// The table is the pacing model playing this player's policy. Through the first minutes
// both make the same touches frame for frame, so there the figures are equal; once one
// touch lands a frame apart (a detail of the game the model does not copy) a claim moves
// by seconds, and a claim pays 100 s of income, so the two drift apart by chance, not by
// a bias. Levels grow with the cube of the level in cells,
// so two levels either way is a factor of about 1.5 to 2 in cells; parts and lines within
// a quarter either way (at least 3 and 6); regions within one (a region opens at a level,
// and a level late moves it past the checkpoint); DNA within 2; the peak balance, which a
// greedy player spends as soon as it can, within a factor of 10 (a claim more or less in
// the last seconds is a factor of a few).
void Compare(const Checkpoint& row, const PlayFigures& f, double peak) {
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
  const auto it = row.values.find("peak nuron");
  ASSERT_NE(it, row.values.end()) << "the table has no \"peak nuron\" column";
  const double want = std::max(1.0, it->second);
  EXPECT_LT(std::abs(std::log10(std::max(1.0, peak) / want)), 1.0)
      << "peak nuron " << peak << " against " << want;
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
      FirstSessionPlayer player(*game);

      std::vector<double> stops;
      for (const Checkpoint& row : table) {
        if (row.minute <= minutes) stops.push_back(row.minute);
      }
      stops.push_back(minutes);
      std::sort(stops.begin(), stops.end());
      stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
      PlayFigures previous;
      for (double stop : stops) {
        player.PlayUntil(std::max(player.time(), stop * 60 - kPeakSeconds), kFrame);
        player.WatchPeak();
        player.PlayUntil(stop * 60, kFrame);
        ASSERT_EQ(player.error(), "");
        const PlayFigures now = ReadFigures();
        EXPECT_GE(now.level, previous.level);
        EXPECT_GE(now.parts, previous.parts);
        EXPECT_GE(now.regions, previous.regions);
        for (const Checkpoint& row : table) {
          if (row.minute == stop) Compare(row, now, player.peak());
        }
        std::cout << "minute " << stop << ": level " << now.level << ", " << now.parts << " parts, "
                  << now.regions << " regions, " << now.lines << " lines, " << now.nuron
                  << " nuron (peak " << player.peak() << "), " << now.dna << " DNA, node levels "
                  << now.nodeUpgrades << ", speed " << now.speedLevel << ", earning "
                  << now.earningLevel << ", claims " << now.claims << "\n";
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
