// The crash soak's store checks, run alone (velmora_soak --check) on a store a real game
// left and on copies of it with one fault each: a soak that cannot see a fault proves
// nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "SavedGame.h"

using namespace Velmora::Testing;
namespace fs = std::filesystem;

namespace {

// The -1 stays when the command did not exit by itself, so it can match neither the 0 nor the 1
// the test expects.
struct Verdict {
  int exitCode = -1;
  std::string err;
};

// Runs the checker through the shell with its output dropped and its messages sent to a file that
// each call overwrites. The paths stand in single quotes, so they may hold spaces but no single
// quote.
Verdict Check(const fs::path& data, const fs::path& scratch) {
  const fs::path err = scratch / "check-err.txt";
  const std::string command = std::string("'") + VELMORA_SOAK_EXE + "' --game '" + VELMORA_EXE +
                              "' --check '" + data.string() + "' >/dev/null 2>'" + err.string() +
                              "'";
  // std::system gives a wait status, not an exit code: WEXITSTATUS means something only once
  // WIFEXITED holds.
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(err)};
}

// An UPDATE that matches no row is also SQLITE_OK, so a fault that never got in shows only later,
// when the check passes the copy.
void Exec(const fs::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "") << " in " << sql;
  sqlite3_free(message);
  sqlite3_close(db);
}

}  // namespace

TEST(SoakStoreCheck, PassesAPlayedGameAndNamesEachFaultPutIntoIt) {
  ScratchDir scratch;
  SavedGame game(scratch);
  game.Seed({}, {{"HeadUnlockPart", "0,1"}});
  game.Play("at 5 drag node Head 1 node Head 2 over 0.4\nat 8 quit\n", 12);
  // Without this connection the replacements in the twin cases would find nothing to change.
  ASSERT_NE(game.Saved()["nodedata_Head_1"].find("\"uniqueId\":2"), std::string::npos)
      << "the drag made no connection to check";
  // The untouched store must pass first, or a failure on a copy would not prove that its fault was
  // seen.
  const Verdict clean = Check(game.Data(), scratch.path());
  ASSERT_EQ(clean.exitCode, 0) << clean.err;

  auto setText = [](const std::string& key, const std::string& value) {
    return "UPDATE prefs SET kind = 2, int_value = NULL, text_value = '" + value +
           "' WHERE key = '" + key + "'";
  };
  // SQL replace() changes every occurrence and leaves the text alone when there is none.
  auto replaceInText = [](const std::string& key, const std::string& from, const std::string& to) {
    return "UPDATE prefs SET text_value = replace(text_value, '" + from + "', '" + to +
           "') WHERE key = '" + key + "'";
  };
  struct Case {
    const char* name;
    std::string sql;
    const char* check;
  };
  // The timeRef case puts a 9 before the stored digits, so 12.5 would become 912.5 at one end
  // only.
  const Case cases[] = {
      {"a connection without its other end",
       replaceInText("nodedata_Head_2", "\"listOfSecondaryUniqueIds\":[{\"uniqueId\":1",
                     "\"listOfSecondaryUniqueIds\":[{\"uniqueId\":5"),
       "connection twins"},
      {"the other end with another timeRef",
       replaceInText("nodedata_Head_2", "\"timeRef\":", "\"timeRef\":9"), "connection twins"},
      {"a negative balance", setText("nuron_currency", "-5-0"), "balances"},
      {"a balance that is not a number", setText("nuron_currency", "nan-0"), "balances"},
      {"a node level past the top",
       replaceInText("nodedata_Head_1", "\"currentUpgradeLevel\":0", "\"currentUpgradeLevel\":3"),
       "node levels"},
      {"a player level past the thresholds",
       "INSERT OR REPLACE INTO prefs VALUES('CurrentLevel', 1, 99, NULL)", "levels"},
      {"a speed level past its list",
       "INSERT OR REPLACE INTO prefs VALUES('Speedlevel', 1, 16, NULL)", "levels"},
      {"a bought part the region does not have", setText("HeadUnlockPart", "0,1,9"), "levels"},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps faults from adding up, and the played game stays as it was.
    const fs::path copy = scratch / "case";
    fs::remove_all(copy);
    fs::copy(game.Data(), copy, fs::copy_options::recursive);
    Exec(copy / "velmora.db", c.sql);
    const Verdict v = Check(copy, scratch.path());
    EXPECT_EQ(v.exitCode, 1) << c.name << ": " << v.err;
    // The name shows that the intended check failed, not just some other one.
    EXPECT_NE(v.err.find(std::string("check \"") + c.check + "\" failed"), std::string::npos)
        << c.name << ": " << v.err;
  }
}
