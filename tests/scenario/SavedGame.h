// A saved game in a scratch folder, played by touch scripts through the executable: the
// save a returning player would have is seeded by writing store rows, and each run's
// result is read back from the database.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "Process.h"
#include "StoreSnapshot.h"

namespace Velmora::Testing {

class SavedGame {
 public:
  explicit SavedGame(const ScratchDir& scratch) : scratch_(scratch) {}

  std::filesystem::path Data() const { return scratch_ / "D"; }
  std::filesystem::path Database() const { return Data() / "velmora.db"; }
  StoreSnapshot Saved() const { return ReadStore(Database()); }

  // Plays `script` for `seconds` of game time; `extra` are further command-line options
  // (none: headless). The run's exit code and messages.
  RunResult Run(const std::string& script, double seconds,
                std::vector<std::string> extra = {"--headless"}) const {
    const std::filesystem::path file = scratch_ / "play.txt";
    std::ofstream(file) << script;
    std::vector<std::string> args = {"--skip-tutorial", "--script", file, "--seconds",
                                     std::to_string(seconds), "--data-dir", Data()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args, scratch_.path());
  }
  void Play(const std::string& script, double seconds,
            std::vector<std::string> extra = {"--headless"}) const {
    RunResult r = Run(script, seconds, std::move(extra));
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  // A first run past the loader creates the store; then these rows replace or add to it
  // (ints: kind 1, texts: kind 2).
  void Seed(const std::map<std::string, int>& ints,
            const std::map<std::string, std::string>& texts) const {
    Play("", 3);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) "
                                 "VALUES(?, ?, ?, ?)",
                                 -1, &put, nullptr),
              SQLITE_OK);
    auto row = [&](const std::string& key, int kind, const int* i, const std::string* t) {
      sqlite3_reset(put);
      sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(put, 2, kind);
      i ? sqlite3_bind_int(put, 3, *i) : sqlite3_bind_null(put, 3);
      t ? sqlite3_bind_text(put, 4, t->c_str(), -1, SQLITE_TRANSIENT) : sqlite3_bind_null(put, 4);
      EXPECT_EQ(sqlite3_step(put), SQLITE_DONE) << key;
    };
    for (const auto& [key, value] : ints) row(key, 1, &value, nullptr);
    for (const auto& [key, value] : texts) row(key, 2, nullptr, &value);
    sqlite3_finalize(put);
    sqlite3_close(db);
  }

 private:
  const ScratchDir& scratch_;
};

}  // namespace Velmora::Testing
