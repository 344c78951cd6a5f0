// The saved game against the ways a start can lose it: a save the game may not write,
// a wipe (the launch wipe of an unfinished tutorial, --reset), a value it cannot read,
// and a kill right after a reset.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <random>

#include "GameScene.h"
#include "SavedGame.h"
#include "app/GameSession.h"
#include "support/FileSizeLimit.h"
#include "support/StoreBackups.h"

using namespace Velmora;
using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

// HoldsSkippedTutorial wants every one of these keys stored as 1, so a key added here tightens
// each test that calls it.
constexpr const char* kTutorialFlags[] = {
    "Velmora_IsLineConnectingTutorialDone", "Velmora_IsPartUnlockTutorialDone",
    "IsGrowthClaimButtonTutoDone", "Velmora_IsTapOnNodeTutoDone", "Velmora_IsNodeUpgradeTutoDone"};

// Errors end the listing instead of throwing, because one refused start has a plain file where the
// data folder should be. That case gives an empty list both before and after the run.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A key that is missing fails the check just as a value other than 1 does.
bool HoldsSkippedTutorial(const StoreSnapshot& store) {
  return std::all_of(std::begin(kTutorialFlags), std::end(kTutorialFlags),
                     [&store](const char* key) {
                       const auto found = store.find(key);
                       return found != store.end() && found->second == "1";
                     });
}

// Carries no execute bit. The cases that apply it to a folder add owner_exec, without which the
// files inside could not be reached at all.
const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// One way to block the save: make sets up the obstacle after the game has been seeded, flags are
// added to the command line, says is a piece of the expected stderr, and mend undoes make so that
// the save can be read and started again.
struct RefusedStart {
  const char* name;
  std::function<void(const SavedGame&)> make;
  std::vector<std::string> flags;
  std::string says;
  std::function<void(const SavedGame&)> mend;
};

TEST(SaveSafety, StartOnASaveThatCannotBeWrittenIsRefusedWithItsOwnExitCode) {
  const RefusedStart cases[] = {
      {"read-only save",
       [](const SavedGame& game) { fs::permissions(game.Database(), kReadOnly); },
       {},
       "velmora.db is read-only",
       [](const SavedGame& game) {
         fs::permissions(game.Database(), kReadOnly | fs::perms::owner_write);
       }},
      {"--reset of a read-only save",
       [](const SavedGame& game) { fs::permissions(game.Database(), kReadOnly); },
       {"--reset"},
       "velmora.db is read-only",
       [](const SavedGame& game) {
         fs::permissions(game.Database(), kReadOnly | fs::perms::owner_write);
       }},
      {"read-only data folder",
       [](const SavedGame& game) { fs::permissions(game.Data(), kReadOnly | fs::perms::owner_exec); },
       {},
       "is read-only",
       [](const SavedGame& game) {
         fs::permissions(game.Data(), kReadOnly | fs::perms::owner_exec | fs::perms::owner_write);
       }},
      {"data folder that is a file",
       [](const SavedGame& game) {
         // The real folder is moved aside rather than deleted, so mend can bring back the same
         // save for the comparison with the earlier snapshot.
         fs::rename(game.Data(), game.Data().string() + ".kept");
         std::ofstream(game.Data()) << "x";
       },
       {},
       "it is not a folder",
       [](const SavedGame& game) {
         // The file has to go first, since a folder cannot be renamed onto an existing plain file.
         fs::remove(game.Data());
         fs::rename(game.Data().string() + ".kept", game.Data());
       }},
  };
  for (const RefusedStart& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    SavedGame game(scratch);
    game.Seed({}, {{"nuron_currency", "7-9"}});
    // Taken before make, while the store can still be read in the normal way.
    const StoreSnapshot before = game.Saved();
    c.make(game);

    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", game.Data()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    // Listed after make, so that only what the refused run adds or removes can show up as a
    // difference.
    const std::vector<std::string> files = Listing(game.Data());
    RunResult refused = RunGame(args, scratch.path());
    EXPECT_EQ(Listing(game.Data()), files) << "nothing is left to block the next start";
    EXPECT_EQ(refused.exitCode, App::kExitStore) << refused.err;
    EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
    // Checked for every case, but it matters most for --reset: a refused start must not claim that
    // it reset anything.
    EXPECT_EQ(refused.err.find("Saved game reset"), std::string::npos) << refused.err;

    // The save is compared only once mend has made it reachable again. The second run then uses
    // the same arguments, --reset included, to show that the obstacle alone caused the refusal.
    c.mend(game);
    EXPECT_EQ(game.Saved(), before);
    RunResult mended = RunGame(args, scratch.path());
    EXPECT_EQ(mended.exitCode, 0) << mended.err;
  }
}

TEST(SaveSafety, EmptySaveIsReported) {
  ScratchDir scratch;
  SavedGame game(scratch);
  fs::create_directories(game.Data());
  // Opening the stream is what creates the file; nothing is written, so it stays at zero bytes.
  std::ofstream(game.Database()).flush();
  RunResult r = RunGame({"--headless", "--frames", "5", "--data-dir", game.Data()}, scratch.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("velmora.db was empty (0 bytes)"), std::string::npos) << r.err;
}

// A tutorial flag stored as text reads as not done: the launch wipes the game, which the
// backup keeps.
TEST(SaveSafety, LaunchWipeOfAnUnfinishedTutorialLeavesABackup) {
  ScratchDir scratch;
  SavedGame game(scratch);
  game.Seed({}, {{"IsGrowthClaimButtonTutoDone", "1"}, {"nuron_currency", "9-8"}});
  const StoreSnapshot before = game.Saved();
  RunResult r =
      RunGame({"--headless", "--seconds", "3", "--data-dir", game.Data()}, scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const std::vector<fs::path> backups = Backups(game.Data());
  ASSERT_EQ(backups.size(), 1u) << r.err;
  EXPECT_EQ(ReadStore(backups[0]), before);
  EXPECT_NE(r.err.find("copied to " + backups[0].string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("'IsGrowthClaimButtonTutoDone'"), std::string::npos) << r.err;
  const StoreSnapshot after = game.Saved();
  // After the wipe the game may have no balance stored or may already have saved a new one, so
  // both pass; only the old 9-8 fails.
  EXPECT_TRUE(!after.count("nuron_currency") || after.at("nuron_currency") != "9-8")
      << "the wipe itself still happens";
}

TEST(SaveSafety, UnreadableBalanceIsReportedAndKeptInABackup) {
  ScratchDir scratch;
  SavedGame game(scratch);
  game.Seed({}, {{"nuron_currency", "abc"}});
  RunResult r = game.Run("", 3);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("'nuron_currency' cannot be used"), std::string::npos) << r.err;
  // at throws when the key is absent, so this also requires that the game has stored a new balance
  // by the end of the run.
  EXPECT_NE(game.Saved().at("nuron_currency"), "abc");
  const std::vector<fs::path> backups = Backups(game.Data());
  ASSERT_EQ(backups.size(), 1u) << r.err;
  EXPECT_EQ(ReadStore(backups[0]).at("nuron_currency"), "abc");
}

// A row as the sqlite3 shell shows it, so a backup can be compared with what was stored.
std::string RawRow(const fs::path& database, const std::string& key) {
  sqlite3* db = nullptr;
  std::string shown;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT quote(kind) || ',' || quote(int_value) || ',' || "
                           "quote(text_value) FROM prefs WHERE key = ?",
                           -1, &query, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(query) == SQLITE_ROW) {
        // quote turns a NULL column into the word NULL, so the joined text is never null for a row
        // that was found. A missing row, or a database that cannot be opened, leaves the result
        // empty.
        shown = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
      }
    }
    sqlite3_finalize(query);
  }
  // Runs after a failed open too, since SQLite usually hands out a handle even then and it has to
  // be released.
  sqlite3_close(db);
  return shown;
}

// Values a person typed into the store with the sqlite3 shell, of a type the game does not
// keep there: each is reported by its key and read as its default, and the value as it
// stood is never lost: a backup keeps it before the game writes over it.
TEST(SaveSafety, WrongTypedStoredValuesAreReportedAndKeptInABackup) {
  struct Case {
    const char* key;
    const char* row;  // kind, int_value, text_value
    const char* says;
  };
  const Case cases[] = {
      {"nuron_currency", "1, 5, NULL", "it holds an int, read as a string"},
      {"dna_currency", "2, NULL, '12'", "it holds a string, read as an int"},
      {"CurrentLevel", "1, 'three', NULL", "its int value is missing or not an integer"},
      {"CurrentLevel", "1, 2.5, NULL", "its int value is missing or not an integer"},
      {"CurrentLevel", "1, 99999999999, NULL", "its int value is out of range"},
      {"nuron_currency", "2, NULL, x'00ff'", "its text value is missing or not text"},
      {"nuron_currency", "'text', NULL, '1-2'", "its kind is not a number"},
      {"dna_currency", "7, 3, NULL", "its kind is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.row);
    ScratchDir scratch;
    SavedGame game(scratch);
    // Seeding without values still leaves a database with the prefs table, which the INSERT below
    // needs.
    game.Seed({}, {});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(game.Database().c_str(), &db), SQLITE_OK);
    // The row is pasted in as SQL literals rather than bound, so each case chooses its own storage
    // type: the first ends in VALUES('nuron_currency', 1, 5, NULL), while x'00ff' goes in as a
    // blob.
    const std::string put = std::string("INSERT OR REPLACE INTO prefs(key, kind, int_value, "
                                        "text_value) VALUES('") + c.key + "', " + c.row + ")";
    ASSERT_EQ(sqlite3_exec(db, put.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << put;
    sqlite3_close(db);
    // Read back from the database instead of compared with c.row, because the spelling differs:
    // there are no blanks after the commas, and quote shows the blob x'00ff' as X'00FF'.
    const std::string stored = RawRow(game.Database(), c.key);

    RunResult r = game.Run("", 3);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("'") + c.key + "' cannot be used (" + c.says),
              std::string::npos)
        << r.err;
    // Either the game left the row alone or it wrote over it after keeping a backup.
    const std::vector<fs::path> backups = Backups(game.Data());
    // A row that the game deleted counts as changed too, since RawRow then gives an empty string.
    if (RawRow(game.Database(), c.key) != stored) {
      ASSERT_EQ(backups.size(), 1u) << r.err;
      EXPECT_EQ(RawRow(backups[0], c.key), stored);
    } else {
      EXPECT_TRUE(backups.empty()) << "a backup of a file the game did not change";
    }
  }
}

// The file-size limit, inherited by the game, stands in for a full disk: the copy of
// the big save cannot be written, so the reset is not saved and the start fails.
TEST(SaveSafety, ResetThatCannotBeSavedFailsTheStartAndKeepsTheGame) {
  ScratchDir scratch;
  SavedGame game(scratch);
  game.Seed({}, {{"nuron_currency", "9-8"}, {"padding", std::string(300'000, 'p')}});
  const StoreSnapshot before = game.Saved();

  // The game inherits the signal's default action: it must make the limit a failed write.
  FileSizeLimit full(64 * 1024, /*ignoreSignal=*/false);
  Child child = Spawn({"--headless", "--frames", "5", "--reset", "--data-dir", game.Data()},
                      scratch / "reset.txt");
  full.Lift();

  EXPECT_EQ(Wait(child), App::kExitStore);
  const std::string err = ReadFile(scratch / "reset.txt");
  EXPECT_NE(err.find("Cannot reset the saved game"), std::string::npos) << err;
  EXPECT_EQ(err.find("Saved game reset"), std::string::npos) << err;
  EXPECT_EQ(game.Saved(), before);
  EXPECT_TRUE(Backups(game.Data()).empty());
}

// Before the first frame the file already holds the reset game with its tutorial
// skipped: there is no moment at which a kill leaves an empty store.
TEST(SaveSafety, ResetAndSkippedTutorialAreSavedTogetherAtStart) {
  ScratchDir scratch;
  SavedGame game(scratch);
  game.Seed({}, {{"nuron_currency", "9-8"}});
  const StoreSnapshot before = game.Saved();

  App::SessionConfig config;
  config.assetsRoot = VELMORA_TEST_ASSETS;
  config.dataDir = game.Data();
  config.reset = true;
  config.skipTutorial = true;
  auto session = StartSession(config);
  ASSERT_TRUE(session);
  const StoreSnapshot saved = game.Saved();
  EXPECT_TRUE(HoldsSkippedTutorial(saved)) << testing::PrintToString(saved);
  EXPECT_EQ(saved.count("nuron_currency"), 0u);
  const std::vector<fs::path> backups = Backups(game.Data());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadStore(backups[0]), before);
}

TEST(SaveSafety, KillRightAfterAResetLeavesTheOldGameOrTheResetOneNeverAnEmptyOne) {
  ScratchDir scratch;
  SavedGame game(scratch);
  // A fixed seed gives the same sequence of kill delays in each run of the test.
  std::mt19937 random(99);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    game.Seed({}, {{"nuron_currency", "9-8"}});
    // Backups of earlier rounds must be gone, or the wait below would end at once, before this
    // round's child has reached its reset.
    for (const fs::path& backup : Backups(game.Data())) fs::remove(backup);
    // The child is given 1e9 seconds to run so that it does not finish by itself before the kill.
    Child child = Spawn({"--headless", "--fixed-dt", "0.05", "--seconds", "1e9", "--reset",
                         "--skip-tutorial", "--data-dir", game.Data()},
                        scratch / "kill.txt");
    // The backup is made in the flush that commits the reset.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Backups(game.Data()).empty() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(Backups(game.Data()).empty()) << ReadFile(scratch / "kill.txt");
    // Waits 0 to 2999 microseconds more, so that the kills land at different points around the
    // commit.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(child.pid, SIGKILL);
    // SIGKILL is 9, so 137 shows that the child was still running when killed. Waiting also makes
    // sure it is gone before its store is read.
    ASSERT_EQ(Wait(child), 128 + SIGKILL);
    const StoreSnapshot saved = game.Saved();
    // The store must be wholly one or the other: the old balance, or all tutorial flags of the
    // reset game. An empty store meets neither condition.
    const bool oldGame = saved.count("nuron_currency") && saved.at("nuron_currency") == "9-8";
    EXPECT_TRUE(oldGame || HoldsSkippedTutorial(saved)) << testing::PrintToString(saved);
  }
}

}  // namespace
