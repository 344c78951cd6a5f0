// The game as a program: command line, what a run leaves in its data folder, and the
// store's safety against a second copy, a damaged file and a hard kill.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

#include "Process.h"

using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

// Opens the database read-only; returns "" on success and the error otherwise.
std::string Query(const fs::path& db, const std::string& sql, std::vector<std::string>* rows) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails; it holds the error text, which is
    // copied before the handle is closed.
    std::string e = handle ? sqlite3_errmsg(handle) : "cannot open";
    sqlite3_close(handle);
    return e;
  }
  sqlite3_stmt* stmt = nullptr;
  std::string error;
  if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(handle);
  } else {
    int rc;
    // Only the first column is kept, so a query for several values has to join them in SQL. A NULL
    // becomes an empty string, and `rows` may be null when only the error matters.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      if (rows) rows->push_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    // The loop also ends on an error met halfway, so anything but SQLITE_DONE is reported, even if
    // some rows were already collected.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(handle);
  }
  // Finalizing a null statement does nothing, so a failed prepare can come through here too. It
  // must precede the close, which SQLite refuses while a statement is open.
  sqlite3_finalize(stmt);
  sqlite3_close(handle);
  return error;
}

}  // namespace

TEST(Startup, HeadlessRunLeavesADatabaseWithATableOfKeys) {
  ScratchDir scratch;
  fs::path data = scratch / "D";
  auto r = RunGame({"--headless", "--seconds", "3", "--skip-tutorial", "--data-dir", data}, scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> keys;
  ASSERT_EQ(Query(data / "velmora.db", "SELECT key FROM prefs ORDER BY key", &keys), "");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "IsGrowthClaimButtonTutoDone"), keys.end());
  std::vector<std::string> balances;
  // coalesce takes the text if there is one and the integer otherwise. Descending key order puts
  // nuron_currency before dna_currency, which fixes the order of the expected pair.
  ASSERT_EQ(Query(data / "velmora.db",
                  "SELECT coalesce(text_value, int_value) FROM prefs WHERE key IN "
                  "('nuron_currency', 'dna_currency') ORDER BY key DESC",
                  &balances),
            "");
  EXPECT_EQ(balances, (std::vector<std::string>{"0.5-3", "0"}));
  // The loader hands over to the game scene within the run.
  EXPECT_NE(r.err.find("LOADING SCENE"), std::string::npos) << r.err;
}

// Every stored key with its value, in key order.
static std::vector<std::string> StoredValues(const fs::path& db) {
  // The fixed order lets two results be compared with ==. Integers and texts are written alike, so
  // a change of kind alone would not show.
  std::vector<std::string> rows;
  const std::string error =
      Query(db, "SELECT key || '=' || coalesce(text_value, int_value) FROM prefs ORDER BY key",
            &rows);
  EXPECT_EQ(error, "");
  return rows;
}

// --reset with a window that cannot open (no such video driver): the start fails and the
// saved game is still there, value for value.
TEST(Startup, AStartThatFailsAfterTheStoreOpensLeavesTheStoreAsItWas) {
  ScratchDir scratch;
  fs::path data = scratch / "D";
  auto played = RunGame({"--headless", "--seconds", "3", "--skip-tutorial", "--data-dir", data},
                        scratch.path());
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const std::vector<std::string> before = StoredValues(data / "velmora.db");
  // Requires a known value in the first list, since two empty lists would also compare equal at
  // the end.
  ASSERT_NE(std::find(before.begin(), before.end(), "nuron_currency=0.5-3"), before.end())
      << testing::PrintToString(before);

  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // Copied because the pointer from getenv may no longer be valid after setenv.
  const std::string previousDriver = driver ? driver : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // Without --headless the game needs a window, and --reset is what would cost the player the save
  // if it took effect before the window failed.
  auto failed = RunGame({"--reset", "--frames", "5", "--data-dir", data}, scratch.path());
  // The variable belongs to the whole test process, so it is put back before anything else can run
  // with the false driver.
  setenv("SDL_VIDEODRIVER", previousDriver.c_str(), 1);
  EXPECT_EQ(failed.exitCode, 1) << failed.err;
  EXPECT_NE(failed.err.find("cannot open a window"), std::string::npos) << failed.err;
  EXPECT_EQ(StoredValues(data / "velmora.db"), before);
}

TEST(Startup, VersionHelpAndBadArguments) {
  ScratchDir scratch;
  EXPECT_EQ(RunGame({"--version"}, scratch.path()).exitCode, 0);
  EXPECT_EQ(RunGame({"--help"}, scratch.path()).exitCode, 0);
  fs::path data = scratch / "untouched";
  // Taken by value, because the data folder is appended to each list. With it, a start wrongly
  // accepted would leave its trace in the folder checked at the end. The last case gives an option
  // where the script's file name belongs.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--headless", "--bogus"},
                                       {"--headless", "--seconds", "x"},
                                       {"--headless", "--window", "1x1"},
                                       {"--headless", "--fixed-dt", "1e-50"},
                                       {"--headless", "--headless"},
                                       {"--headless", "--script", "--reset"}}) {
    bad.push_back("--data-dir");
    bad.push_back(data);
    auto r = RunGame(bad, scratch.path());
    EXPECT_EQ(r.exitCode, 2) << bad[1];
    EXPECT_NE(r.err.find("velmora: "), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(data)) << "a refused start must write nothing";
}

TEST(Startup, SecondCopyOnTheSameDataFolderIsRefused) {
  ScratchDir scratch;
  fs::path data = scratch / "D";
  // At 0.001 s a step, 100000 s takes a hundred million steps, which keeps the first copy busy
  // until it is told to stop.
  Child first = Spawn({"--headless", "--fixed-dt", "0.001", "--seconds", "100000", "--data-dir", data},
                      scratch / "first.txt");
  // Started before the first copy had reached its store, the second could take the folder itself.
  ASSERT_TRUE(WaitForFile(data / "velmora.db", std::chrono::seconds(10)));
  auto second = RunGame({"--headless", "--seconds", "1", "--data-dir", data}, scratch.path());
  // The code differs from that of bad arguments (2) and of a window that cannot open (1).
  EXPECT_EQ(second.exitCode, 3);
  EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
  kill(first.pid, SIGTERM);
  // A child killed by a signal is reported as 128 plus its number, so 0 means the game handled
  // SIGTERM and ended by itself.
  EXPECT_EQ(Wait(first), 0) << ReadFile(scratch / "first.txt");
}

TEST(Startup, GarbageDatabaseIsMovedAsideAndAFreshStoreUsed) {
  ScratchDir scratch;
  fs::path data = scratch / "D";
  // The stream below creates the file but not its folder.
  fs::create_directories(data);
  { std::ofstream(data / "velmora.db") << "this is not a database, just some words\n"; }
  auto r = RunGame({"--headless", "--frames", "10", "--data-dir", data}, scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int movedAside = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    std::string name = entry.path().filename();
    // Only the start of the name is fixed. The content is compared as well, so the damaged file
    // must be kept byte for byte, not just renamed and emptied.
    if (name.rfind("velmora.db.corrupt-", 0) == 0) {
      ++movedAside;
      EXPECT_EQ(ReadFile(entry.path()), "this is not a database, just some words\n");
    }
  }
  EXPECT_EQ(movedAside, 1);
  EXPECT_NE(r.err.find("corrupt"), std::string::npos) << r.err;
  std::vector<std::string> ok;
  EXPECT_EQ(Query(data / "velmora.db", "PRAGMA integrity_check", &ok), "");
  EXPECT_EQ(ok, std::vector<std::string>{"ok"});
}

TEST(Startup, KillingTheGameAtAnyMomentNeverCorruptsTheDatabase) {
  ScratchDir scratch;
  fs::path data = scratch / "D";
  // The fixed seed repeats the same delays on every run of the test, though the point the game has
  // reached when killed still varies.
  std::mt19937 random(1234);
  // The rounds share one data folder, so each start opens the store that the last kill left. From
  // the second round on the database file is there already, and a short delay can hit the game
  // while it is still starting.
  for (int round = 0; round < 12; ++round) {
    // Real-time pacing would be slow; a tiny fixed step makes the game flush its store
    // (once per second of play) many times a second of wall time.
    Child game = Spawn({"--headless", "--fixed-dt", "0.05", "--seconds", "1e9",
                        "--skip-tutorial", "--data-dir", data},
                       scratch / "kill.txt");
    ASSERT_TRUE(WaitForFile(data / "velmora.db", std::chrono::seconds(10)));
    // Gives 20 to 419 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 400));
    kill(game.pid, SIGKILL);
    // Makes sure the game was still running when killed, and that it is gone before its database
    // is opened.
    ASSERT_EQ(Wait(game), 128 + SIGKILL);
    std::vector<std::string> result;
    ASSERT_EQ(Query(data / "velmora.db", "PRAGMA integrity_check", &result), "") << round;
    EXPECT_EQ(result, std::vector<std::string>{"ok"}) << round;
  }
}
