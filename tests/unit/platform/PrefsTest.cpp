/*
 * Checks a key-value store kept in an SQLite file, and the static facade in front of it, mostly by
 * what ends up on disk. The usual path is to open a store in a temporary folder, change it, flush
 * or close it, then reopen it or read the rows through a separate raw connection. Work that has to
 * be killed, give up its rights or run out of file space is done in a forked child, which answers
 * through a pipe. A folder admits one open store at a time, and closing a store writes its pending
 * changes, so the inner blocks and reset() calls are part of what is tested.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/render/Utf8.h"
#include "support/FileSizeLimit.h"
#include "support/StoreBackups.h"

namespace Velmora::Platform {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;
using Velmora::Testing::Backups;
using Velmora::Testing::FileSizeLimit;

// A second connection to the file, to see what is really on disk.
class RawDatabase {
 public:
  // Creates the file when it is missing, which the case with a foreign prefs table relies on. The
  // check is an EXPECT because a fatal ASSERT returns from the function and cannot be used in a
  // constructor.
  explicit RawDatabase(const fs::path& file) {
    EXPECT_EQ(
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
  }
  // sqlite3_close refuses to close while a statement is still open, so Rows has to finalize its
  // own before it returns.
  ~RawDatabase() { sqlite3_close(db_); }

  // Each row as its columns joined by '|'; NULL reads as "NULL".
  std::vector<std::string> Rows(const char* sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    // The length -1 means the SQL runs up to its terminating NUL. When preparing fails, statement
    // stays null, so there is nothing to finalize on the early return.
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        if (column > 0) row += '|';
        // SQLite owns this text and may drop it at the next step, so it is copied into row at
        // once. Integers come back as decimal text and an SQL NULL as a null pointer, which gives
        // rows such as "a|1|1|NULL".
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        row += text ? text : "NULL";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

  // Accepts several statements separated by semicolons, unlike Rows, which compiles just the
  // first.
  void Exec(const char* sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

// For opens that should be clean: a notice fails the test as much as an error does, so tests that
// expect a notice call Open themselves. The result can still be null, because EXPECT does not stop
// the caller; check it before use.
std::unique_ptr<PrefsStore> OpenOrFail(const fs::path& dataDir) {
  PrefsOpenResult opened = PrefsStore::Open(dataDir);
  EXPECT_EQ(opened.error, "");
  EXPECT_EQ(opened.notice, "");
  return std::move(opened.store);
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The unnamed stream is destroyed at the end of the statement, so the
// bytes are written out before the caller goes on.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Every row of a store file as key|kind|int|text, sorted by key.
std::vector<std::string> StoredRows(const fs::path& file) {
  RawDatabase raw(file);
  return raw.Rows("SELECT key, kind, int_value, text_value FROM prefs ORDER BY key");
}

// Runs `body` in a forked child and returns what it reported; empty means every
// check in the child passed.
std::string InChild(const std::function<std::string()>& body) {
  // The report travels as text because a gtest failure recorded in the child stays in the child's
  // memory and would not fail the parent's test.
  int report[2];
  if (::pipe(report) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    // The child leaves through _exit after reporting, so objects it inherited from the parent,
    // such as a TempFolder, are not destroyed a second time.
    const std::string text = body();
    // write may take just part of the text, so the loop continues from the first byte not yet
    // sent.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(report[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  std::string text;
  char buffer[256];
  // Reads to end of file before waiting for the child: a report larger than the pipe's buffer
  // would otherwise block the child while the parent waits for it. End of file arrives because the
  // parent has closed its own write end.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(report[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A crash or a nonzero exit makes the report non-empty even when the child wrote nothing, so
  // comparing it with "" catches that too. The number is the raw wait status, not the exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    text += " (child ended with status " + std::to_string(status) + ")";
  }
  return text;
}

// A forked child running `body`. The constructor returns once the child has
// called the `ready` it is given, or has ended without doing so.
class Child {
 public:
  using Body = std::function<void(const std::function<void()>& ready)>;

  // The body runs in the child on a copy of the parent's memory, so it may capture locals by
  // reference, but its changes to them are not seen by the test. If the pipe or the fork fails,
  // ready() is false and there is no child to kill.
  explicit Child(const Body& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipeFds[0]);
      ::alarm(10);  // never outlive a test that failed to kill it
      // Set to -1 after the first call, so a body may call ready in a loop and just the first call
      // writes to the pipe.
      int readyFd = pipeFds[1];
      body([&readyFd] {
        const char byte = 'y';
        if (readyFd >= 0 && ::write(readyFd, &byte, 1) == 1) ::close(readyFd);
        readyFd = -1;
      });
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    // When the child ends without calling ready, its write end closes and read returns 0, so
    // ready_ stays false and the constructor does not hang.
    ready_ = pid_ > 0 && ::read(pipeFds[0], &byte, 1) == 1;
    ::close(pipeFds[0]);
  }
  // Ends and reaps the child even when a failed ASSERT leaves the test early.
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool ready() const { return ready_; }

  // True when the child was still running and died of the SIGKILL.
  bool Kill() {
    // Makes a second call harmless, including the one from the destructor. Without it, kill would
    // get pid -1, which signals every process this user may signal.
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child that has already exited stays a zombie until the wait, so the signal changes nothing
    // and the status shows a normal exit: the result is false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

TEST(PrefsStore, KeyHoldsOneValueOfOneKind) {
  auto store = PrefsStore::InMemory();
  Log::ScopedCapture log;

  store->SetInt("level", 5);
  EXPECT_TRUE(store->HasKey("level"));
  EXPECT_EQ(store->GetInt("level", -1), 5);
  // Asking for the other kind gives the caller's default. The read is repeated so that the count
  // below can tell one report per key from one per read.
  EXPECT_EQ(store->GetString("level", "none"), "none");
  EXPECT_EQ(store->GetString("level", "none"), "none");
  EXPECT_EQ(log.Count("'level'"), 1) << "a wrong-kind read logs once per key, not per read";

  store->SetString("level", "0.5-3");
  // Kinds are not converted: the text starts with a digit, yet GetInt returns the default instead
  // of parsing it.
  EXPECT_EQ(store->GetInt("level", -1), -1);
  EXPECT_EQ(store->GetString("level", "none"), "0.5-3");
  EXPECT_EQ(log.Count("'level'"), 2) << "a rewritten key is reported afresh";

  store->DeleteKey("level");
  EXPECT_FALSE(store->HasKey("level"));
  EXPECT_EQ(store->GetString("level", "none"), "none");
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(log.Count("'level'"), 2) << "a missing key is not an error";
}

TEST(PrefsStore, FlushedChangesReadBackAfterReopening) {
  TempFolder folder;
  // The explicit length 3 keeps the embedded NUL; without it the string would end after "a".
  const std::string withNul("a\0b", 3);
  const std::string large(100'000, 'q');
  {
    // Neither folder is there yet, so opening also has to create the whole path.
    auto store = OpenOrFail(folder / "nested/data");
    ASSERT_TRUE(store);
    // These three rows are flushed first, so the second flush has to remove, retype and update
    // rows already in the file, not just insert new ones.
    store->SetInt("removed", 1);
    store->SetInt("retyped", 2);
    store->SetString("rewritten", "a first text longer than a short string");
    ASSERT_TRUE(store->Flush());

    store->SetString("rewritten", "second");
    store->DeleteKey("removed");
    store->SetString("retyped", "now text");
    for (int value : {0, -1, INT_MIN, INT_MAX}) store->SetInt("int" + std::to_string(value), value);
    store->SetString("empty", "");
    store->SetString("chinese", "等级. ");
    store->SetString("withNul", withNul);
    store->SetString("large", large);
    EXPECT_TRUE(store->IsDirty());
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->IsDirty());
  }
  {
    auto store = OpenOrFail(folder / "nested/data");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("removed"));
    EXPECT_EQ(store->GetString("retyped"), "now text");
    EXPECT_EQ(store->GetString("rewritten"), "second");
    EXPECT_EQ(store->GetInt("retyped", -5), -5);
    for (int value : {0, -1, INT_MIN, INT_MAX}) {
      EXPECT_EQ(store->GetInt("int" + std::to_string(value), 42), value);
    }
    // An empty string is a stored value: the key exists and the default is not used.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("chinese"), "等级. ");
    EXPECT_EQ(store->GetString("withNul"), withNul);
    EXPECT_EQ(store->GetString("large"), large);

    // The wipe and the later write go out in one flush and have to be applied in that order:
    // afterWipe survives while the earlier rows go.
    store->DeleteAll();
    store->SetInt("afterWipe", 3);
    ASSERT_TRUE(store->Flush());
  }
  auto store = OpenOrFail(folder / "nested/data");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("afterWipe"), 3);
  EXPECT_FALSE(store->HasKey("int0"));
  EXPECT_FALSE(store->HasKey("large"));
}

TEST(PrefsStore, OnlyFlushReachesTheFile) {
  TempFolder folder;
  auto store = OpenOrFail(folder.path());
  ASSERT_TRUE(store);
  // Stays open beside the store and sees just what has been committed, so it shows what another
  // process would read at each point.
  RawDatabase raw(folder / "velmora.db");
  const char* everything = "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key";

  store->SetInt("a", 1);
  store->SetString("b", "x");
  EXPECT_EQ(raw.Rows(everything), std::vector<std::string>{});
  ASSERT_TRUE(store->Flush());
  // An int is a row of kind 1 with an empty text column, a string a row of kind 2 with an empty
  // int column. Other tests compare against this layout.
  EXPECT_EQ(raw.Rows(everything), (std::vector<std::string>{"a|1|1|NULL", "b|2|NULL|x"}));

  store->DeleteKey("a");
  store->SetInt("c", 3);
  EXPECT_EQ(raw.Rows(everything), (std::vector<std::string>{"a|1|1|NULL", "b|2|NULL|x"}));
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(raw.Rows(everything), (std::vector<std::string>{"b|2|NULL|x", "c|1|3|NULL"}));

  store->DeleteAll();
  // The wipe is still pending, so both rows remain in the file.
  EXPECT_EQ(raw.Rows(everything).size(), 2u);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(raw.Rows(everything), std::vector<std::string>{});
}

TEST(PrefsStore, CrashLosesOnlyWhatWasNotFlushed) {
  TempFolder folder;
  Child child([&](const std::function<void()>& ready) {
    PrefsOpenResult opened = PrefsStore::Open(folder.path());
    if (!opened.store) return;
    opened.store->SetInt("flushed", 1);
    opened.store->SetString("flushedText", "kept");
    if (!opened.store->Flush()) return;
    // From here on the changes exist in memory alone: an overwrite, a new key and a deletion, one
    // for each way a lost change could show.
    opened.store->SetInt("flushed", 2);
    opened.store->SetInt("unflushed", 1);
    opened.store->DeleteKey("flushedText");
    // The child then pauses instead of returning, because destroying the store would save the
    // pending changes and there would be nothing to lose.
    ready();
    ::pause();
  });
  ASSERT_TRUE(child.ready());
  ASSERT_TRUE(child.Kill());

  auto store = OpenOrFail(folder.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("flushed"), 1);
  EXPECT_EQ(store->GetString("flushedText"), "kept");
  EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST(PrefsStore, SecondOpenOfAFolderInTheSameProcessIsRefused) {
  TempFolder folder;
  auto first = OpenOrFail(folder / "a");
  ASSERT_TRUE(first);

  PrefsOpenResult second = PrefsStore::Open(folder / "a");
  EXPECT_EQ(second.store, nullptr);
  EXPECT_EQ(second.failure, PrefsFailure::Locked);
  EXPECT_EQ(second.error, "Velmora is already running with data folder " + (folder / "a").string());

  // The temporary store is destroyed at the end of this statement, so folder b is free again
  // straight away.
  EXPECT_TRUE(OpenOrFail(folder / "b")) << "another folder is independent";
  first.reset();
  EXPECT_TRUE(OpenOrFail(folder / "a")) << "closing releases the folder";
}

TEST(PrefsStore, FolderHeldByAnotherProcessIsRefusedUntilThatProcessDies) {
  TempFolder folder;
  Child holder([&](const std::function<void()>& ready) {
    PrefsOpenResult held = PrefsStore::Open(folder.path());
    if (!held.store) return;
    ready();
    ::pause();
  });
  ASSERT_TRUE(holder.ready());

  PrefsOpenResult refused = PrefsStore::Open(folder.path());
  EXPECT_EQ(refused.store, nullptr);
  EXPECT_EQ(refused.error, "Velmora is already running with data folder " + folder.path().string());

  // Kill also waits for the child, so the process is really gone, and its lock with it, before the
  // folder is opened again.
  ASSERT_TRUE(holder.Kill());
  EXPECT_TRUE(OpenOrFail(folder.path())) << "the kernel releases a killed process's lock";
}

TEST(PrefsStore, UnusableDataFolderIsRefused) {
  TempFolder folder;
  WriteFile(folder / "plainFile", "x");
  PrefsOpenResult opened = PrefsStore::Open(folder / "plainFile");
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_EQ(opened.failure, PrefsFailure::NotAFolder);
  EXPECT_NE(opened.error.find((folder / "plainFile").string()), std::string::npos) << opened.error;
}

// The user's rights, not the mode alone: run as an unprivileged user in a child.
TEST(PrefsStore, FolderOfAnotherUserIsRefusedForWantOfPermission) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TempFolder folder;
  { ASSERT_TRUE(OpenOrFail(folder / "data")); }
  // The folder was just made by root, so it belongs to root. The switch happens in a child because
  // a process that gives up root this way cannot take it back, and later tests would run without
  // it.
  const std::string report = InChild([&]() -> std::string {
    // The group goes first: after setuid the process no longer has the right to change its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "cannot become nobody";
    PrefsOpenResult refused = PrefsStore::Open(folder / "data");
    if (refused.store) return "opened a folder it may not write";
    if (refused.failure != PrefsFailure::NoPermission) return "wrong kind: " + refused.error;
    if (refused.error.find("may not be written by this user") == std::string::npos)
      return "the message does not say why: " + refused.error;
    return "";
  });
  EXPECT_EQ(report, "");
}

// One way to spoil a store. make gets a fresh temporary folder and leaves a velmora.db there that
// cannot be used.
struct UnreadableCase {
  const char* name;
  std::function<void(const fs::path& dataDir)> make;
};

TEST(PrefsStore, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  const std::vector<UnreadableCase> cases = {
      {"not a database, with a stray log beside it",
       [](const fs::path& dir) {
         // Adds 24 bytes at a time and stops at 8208, the first multiple of 24 that reaches 8192.
         std::string garbage;
         while (garbage.size() < 8192) garbage += "this is not a database. ";
         WriteFile(dir / "velmora.db", garbage);
         WriteFile(dir / "velmora.db-wal", "not a log either");
       }},
      {"database with a different prefs table",
       [](const fs::path& dir) {
         RawDatabase raw(dir / "velmora.db");
         // A sound SQLite database whose prefs table has other columns, so the store has to look
         // at the table and not just at whether the file opens.
         raw.Exec("CREATE TABLE prefs(name TEXT, value TEXT); INSERT INTO prefs VALUES('a', 'b')");
       }},
      {"store with a damaged page",
       [](const fs::path& dir) {
         {
           // Closed at the end of the block, which writes the 400 unflushed keys to the file
           // before its bytes are read and changed.
           auto store = OpenOrFail(dir);
           ASSERT_TRUE(store);
           for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), "value");
         }
         std::string bytes = FileBytes(dir / "velmora.db");
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 4096 to 8191, the second page at a page size of 4096. The first page
         // with the database header stays whole, so the file still looks like a database at its
         // start.
         std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xAB');
         WriteFile(dir / "velmora.db", bytes);
       }},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.make(folder.path());
    // Taken before the open, which moves the file, to prove later that the copy is identical byte
    // for byte.
    const std::string original = FileBytes(folder / "velmora.db");
    const bool hadLog = fs::exists(folder / "velmora.db-wal");
    const std::string originalLog = hadLog ? FileBytes(folder / "velmora.db-wal") : "";

    PrefsOpenResult opened = PrefsStore::Open(folder.path());
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.error, "");

    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      // The log and shared-memory companions share the prefix, so they are left out to count one
      // moved database.
      if (name.starts_with("velmora.db.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        moved.push_back(entry.path());
      }
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(opened.notice.find("moved to " + moved[0].string()), std::string::npos)
        << opened.notice;
    EXPECT_EQ(FileBytes(moved[0]), original) << "the old file is kept as it was";
    if (hadLog) {
      // SQLite finds a log by the database's name plus "-wal", so the log has to move under the
      // matching name. Left behind, it would lie beside the fresh store.
      fs::path movedLog = moved[0];
      movedLog += "-wal";
      EXPECT_EQ(FileBytes(movedLog), originalLog);
    }

    // "a" comes from the foreign table and "key1" from the damaged store; neither may be carried
    // over into the new one.
    EXPECT_FALSE(opened.store->HasKey("a"));
    EXPECT_FALSE(opened.store->HasKey("key1"));
    opened.store->SetInt("fresh", 1);
    // Closing saves the new key and releases the folder. The reopening then also checks that the
    // notice is not repeated.
    opened.store.reset();
    auto reopened = OpenOrFail(folder.path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("fresh"), 1);
  }
}

TEST(PrefsStore, EmptyFileIsAFreshStoreNotADamagedOne) {
  TempFolder folder;
  WriteFile(folder / "velmora.db", "");
  PrefsOpenResult opened = PrefsStore::Open(folder.path());
  ASSERT_TRUE(opened.store) << opened.error;
  // SQLite takes a zero-byte file for a valid empty database, so the store has to notice the size
  // itself. The user gets a notice, but the open succeeds.
  EXPECT_NE(opened.notice.find((folder / "velmora.db").string() + " was empty (0 bytes)"),
            std::string::npos)
      << opened.notice;
  opened.store->SetInt("a", 1);
  EXPECT_TRUE(opened.store->Flush());
  opened.store.reset();
  EXPECT_TRUE(OpenOrFail(folder.path())) << "a store that was used is not reported";
}

// A cause that blocks the start, with the step that undoes it. mend has to restore the folder
// exactly enough for the saved value to be read again.
struct RefusedCase {
  const char* name;
  std::function<void(const fs::path& dataDir)> make;
  std::function<void(const fs::path& dataDir)> mend;
  PrefsFailure failure;
  std::string says;  // in the error, after the data folder's path
};

// Refused before SQLite touches anything, so mending the cause is all a later start needs.
TEST(PrefsStore, SaveThatCannotBeWrittenIsRefusedAndLeavesNothingBehind) {
  // Builds a step that sets permissions on one file, or on the folder itself when the name is
  // empty. The lambda keeps just the pointer, so name has to be a string literal.
  const auto chmod = [](const char* name, fs::perms perms) {
    return
        [name, perms](const fs::path& dir) { fs::permissions(name[0] ? dir / name : dir, perms); };
  };
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms readWrite = readOnly | fs::perms::owner_write;
  // The execute bits stay set so that files inside can still be reached; just writing to the
  // folder is taken away.
  const fs::perms folderReadOnly =
      readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const std::vector<RefusedCase> cases = {
      {"read-only save", chmod("velmora.db", readOnly), chmod("velmora.db", readWrite),
       PrefsFailure::ReadOnly, "/velmora.db is read-only"},
      {"read-only shared-memory file left by an earlier run",
       [](const fs::path& dir) {
         // The save itself is writable here, so checking velmora.db alone would miss the cause.
         WriteFile(dir / "velmora.db-shm", "");
         fs::permissions(dir / "velmora.db-shm", fs::perms::owner_read);
       },
       [](const fs::path& dir) { fs::remove(dir / "velmora.db-shm"); }, PrefsFailure::ReadOnly,
       "/velmora.db-shm is read-only"},
      {"read-only folder", chmod("", folderReadOnly),
       chmod("", folderReadOnly | fs::perms::owner_write), PrefsFailure::ReadOnly, " is read-only"},
      {"save that is a folder",
       [](const fs::path& dir) {
         // Sets the real save aside under another name, so that mend can put it back and the value
         // 9 is still there to find.
         fs::rename(dir / "velmora.db", dir / "saved.db");
         fs::create_directory(dir / "velmora.db");
       },
       [](const fs::path& dir) {
         fs::remove(dir / "velmora.db");
         fs::rename(dir / "saved.db", dir / "velmora.db");
       },
       PrefsFailure::NotAFolder, "/velmora.db: it is not a file"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path data = folder / "data";
    {
      // Leaving the block saves the value without an explicit flush and releases the folder for
      // the refused open.
      auto store = OpenOrFail(data);
      ASSERT_TRUE(store);
      store->SetInt("level", 9);
    }
    c.make(data);
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(data))
      before.push_back(entry.path().filename());
    // Directory order is unspecified, so both listings are sorted before they are compared.
    std::sort(before.begin(), before.end());

    PrefsOpenResult refused = PrefsStore::Open(data);
    EXPECT_EQ(refused.store, nullptr);
    EXPECT_EQ(refused.failure, c.failure);
    EXPECT_NE(refused.error.find(data.string()), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find(c.says), std::string::npos) << refused.error;
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(data)) after.push_back(entry.path().filename());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "a refused start makes no file";

    c.mend(data);
    // OpenOrFail also insists on an empty notice, so the refused start must not have moved or
    // replaced the save.
    auto store = OpenOrFail(data);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("level"), 9);
    store->SetInt("level", 10);
    EXPECT_TRUE(store->Flush());
  }
}

TEST(PrefsStore, StoredRowsWithoutAUsableValueReadAsDefaultWithOneLogLine) {
  TempFolder folder;
  // The returned store is destroyed at once, leaving a file with an empty prefs table to fill by
  // hand.
  OpenOrFail(folder.path());
  {
    RawDatabase raw(folder / "velmora.db");
    // Each bad row fails in its own way: no value for its kind, text where an int belongs, 2 to
    // the power 40, which does not fit an int, and a kind that is neither 1 nor 2.
    raw.Exec(
        "INSERT INTO prefs VALUES"
        "('noValue', 1, NULL, NULL), ('textAsInt', 1, 'abc', NULL),"
        "('tooLarge', 1, 1099511627776, NULL), ('noText', 2, NULL, NULL),"
        "('unknownKind', 9, 1, 'x'), ('good', 1, 7, NULL)");
  }
  // Has to be in place before the open, since the bad rows are reported while the store loads.
  Log::ScopedCapture log;
  auto store = OpenOrFail(folder.path());
  ASSERT_TRUE(store);
  for (const char* key : {"noValue", "textAsInt", "tooLarge", "noText", "unknownKind"}) {
    // Counted before this key's first read, so the line comes from the open. The total of 5 after
    // the loop shows that the reads added none.
    EXPECT_EQ(log.Count("'" + std::string(key) + "'"), 1) << key;
    EXPECT_EQ(store->GetInt(key, -1), -1) << key;
    EXPECT_EQ(store->GetString(key, "default"), "default") << key;
  }
  EXPECT_EQ(store->GetInt("good"), 7);
  EXPECT_EQ(log.Lines().size(), 5u);

  store->DeleteKey("unknownKind");
  ASSERT_TRUE(store->Flush());
  RawDatabase raw(folder / "velmora.db");
  // Six rows went in and one was deleted. Saving therefore must not drop the rows it could not
  // use.
  EXPECT_EQ(raw.Rows("SELECT count(*) FROM prefs"), std::vector<std::string>{"5"})
      << "rows are left as found unless deleted";
}

TEST(PrefsStore, FailedFlushKeepsChangesPendingAndLogsOnce) {
  TempFolder folder;
  // The file-size limit stands in for a full disk; it is set in a child so the
  // test runner's own output is not limited.
  const std::string report = InChild([&]() -> std::string {
    Log::ScopedCapture log;
    PrefsOpenResult opened = PrefsStore::Open(folder.path());
    if (!opened.store) return "open failed: " + opened.error;
    PrefsStore& store = *opened.store;
    store.SetInt("small", 1);
    if (!store.Flush()) return "the first flush failed";

    // The limit is 65,536 bytes and the value below 1,048,576, sixteen times as much, so the flush
    // cannot fit.
    FileSizeLimit full(64 * 1024);
    const std::string big(1 << 20, 'z');
    store.SetString("big", big);
    store.SetInt("small", 2);
    if (store.Flush()) return "a flush past the size limit reported success";
    // Failing twice shows that the first failure neither dropped the changes nor made the second
    // flush look like a success. The two together may log one line.
    if (store.Flush()) return "a second flush past the size limit reported success";
    if (!store.IsDirty()) return "the changes are no longer pending";
    if (store.GetString("big") != big || store.GetInt("small") != 2) return "memory lost changes";
    if (log.Count("failed") != 1)
      return "expected one log line, got " + std::to_string(log.Count("failed"));

    full.Lift();
    // Nothing is set again before this flush: the changes still pending are what it has to write.
    if (!store.Flush()) return "the flush after lifting the limit failed";
    opened.store.reset();
    PrefsOpenResult reopened = PrefsStore::Open(folder.path());
    if (!reopened.store) return "reopen failed: " + reopened.error;
    if (reopened.store->GetString("big") != big) return "the big value did not reach the file";
    if (reopened.store->GetInt("small") != 2) return "the small value did not reach the file";
    return "";
  });
  EXPECT_EQ(report, "");
  // Read after the child has ended, to check that the failed flushes left the file itself sound.
  RawDatabase raw(folder / "velmora.db");
  EXPECT_EQ(raw.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// A child flushes in a tight loop and is killed at random moments; every kill
// must leave a sound file holding one whole transaction.
TEST(PrefsStore, SurvivesBeingKilledWhileFlushing) {
  TempFolder folder;
  // A new seed for each run varies the kill times; the trace prints it, so a failure shows which
  // delays were drawn.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 40'000);

  int lastCounter = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Child writer([&](const std::function<void()>& ready) {
      PrefsOpenResult opened = PrefsStore::Open(folder.path());
      if (!opened.store) return;
      PrefsStore& store = *opened.store;
      // Goes on from the stored value, so the counter rises from round to round in the same
      // folder.
      for (int counter = store.GetInt("counter") + 1;; ++counter) {
        store.SetInt("counter", counter);
        // The other keys follow from the counter, so a mix of two transactions would show. Counter
        // 7 goes with mirror "7", 1007 payload bytes and "odd" set; counter 8 with "8", 1008 bytes
        // and no "odd".
        store.SetString("mirror", std::to_string(counter));
        store.SetString("payload", std::string(1000 + counter % 7000, 'p'));
        if (counter % 2) {
          store.SetInt("odd", 1);
        } else {
          store.DeleteKey("odd");
        }
        if (!store.Flush()) return;
        // Called after each flush, though just the first call signals. The parent thus kills no
        // earlier than one complete flush, and the counter must have grown.
        ready();
      }
    });
    ASSERT_TRUE(writer.ready()) << "the writer did not get to its first flush";
    // Up to 40 milliseconds, so that the kill lands at different points of the loop.
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ASSERT_TRUE(writer.Kill()) << "the writer stopped by itself";

    {
      // Checked before the store opens the file, because a store moves a damaged file aside and
      // starts fresh, which would hide the damage. The block closes this connection first.
      RawDatabase raw(folder / "velmora.db");
      ASSERT_EQ(raw.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    auto store = OpenOrFail(folder.path());
    ASSERT_TRUE(store);
    const int counter = store->GetInt("counter");
    EXPECT_GT(counter, lastCounter);
    EXPECT_EQ(store->GetString("mirror"), std::to_string(counter));
    EXPECT_EQ(store->GetString("payload").size(), 1000u + counter % 7000);
    EXPECT_EQ(store->HasKey("odd"), counter % 2 == 1);
    lastCounter = counter;
  }
}

TEST(PrefsStore, UnreadableValueIsLoggedOnceWithAnExcerptOfItsText) {
  struct Case {
    const char* what;
    std::string text;
    std::string quoted;  // expected between the quotes of the log line
  };
  const std::string tenMegabytes(10'000'000, 'x');
  // 79 ASCII bytes then a three-byte character across the 80-byte cut.
  const std::string acrossTheCut = std::string(79, 'a') + "等级";
  // Text up to 80 bytes is quoted whole; longer text is cut and followed by an ellipsis and its
  // full size. In the last case the text is 79 + 6 = 85 bytes, and its first three-byte character
  // would fill bytes 80 to 82, so the cut falls back to 79.
  const Case cases[] = {
      {"short", "abc", "abc"},
      {"empty", "", ""},
      {"exactly the limit", std::string(80, 'b'), std::string(80, 'b')},
      {"ten megabytes", tenMegabytes, std::string(80, 'x') + "\xE2\x80\xA6 (10000000 bytes)"},
      {"a character across the cut", acrossTheCut,
       std::string(79, 'a') + "\xE2\x80\xA6 (85 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = PrefsStore::InMemory();
    Log::ScopedCapture log;
    store->SetString("balance", c.text);
    for (int read = 0; read < 3; ++read)
      store->ReportUnreadable("balance", c.text, "not an amount");
    ASSERT_EQ(log.Lines().size(), 1u) << "once per key, however often it is read";
    const std::string& line = log.Lines()[0];
    EXPECT_NE(line.find("'balance'"), std::string::npos) << line;
    EXPECT_NE(line.find("not an amount"), std::string::npos) << line;
    EXPECT_NE(line.find("\"" + c.quoted + "\""), std::string::npos) << line;
    // A cut inside a character would leave bytes that are not valid UTF-8, which show up as
    // replacement characters when decoded.
    const std::u32string decoded = DecodeUtf8(line);
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), U'\uFFFD'), 0)
        << "a cut splits no character";

    store->ReportUnreadable("other", c.text, "not an amount");
    EXPECT_EQ(log.Lines().size(), 2u) << "each key is reported";
    // Writing the key clears its mark, so the same bad text earns a new line: one for "balance",
    // one for "other" and now a third.
    store->SetString("balance", "1-0");
    store->SetString("balance", c.text);
    store->ReportUnreadable("balance", c.text, "not an amount");
    EXPECT_EQ(log.Lines().size(), 3u) << "a key written again is reported afresh";
  }
}

TEST(PrefsStore, UnreadableValueIsBackedUpBeforeItsFirstOverwrite) {
  TempFolder folder;
  {
    auto store = OpenOrFail(folder.path());
    ASSERT_TRUE(store);
    store->SetString("balance", "abc");
    store->SetString("second", "NaN");
    store->SetInt("level", 4);
  }
  // Sorted by key, so the order is balance, level, second; the indexes used on the copy below
  // depend on it.
  const std::vector<std::string> original = StoredRows(folder / "velmora.db");
  {
    Log::ScopedCapture log;
    auto store = OpenOrFail(folder.path());
    ASSERT_TRUE(store);
    // To the store "abc" is ordinary text. This call by the reader is what marks the value as
    // worth a backup before it is overwritten.
    store->ReportUnreadable("balance", store->GetString("balance"), "not an amount");
    store->SetInt("level", 5);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Backups(folder.path()).size(), 0u) << "writing other keys keeps the value unharmed";

    store->SetString("balance", "0-0");
    ASSERT_TRUE(store->Flush());
    const std::vector<fs::path> backups = Backups(folder.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(log.Count(backups[0].string()), 1) << "the log says where the copy is";
    // The copy shows the file just before the overwrite, not as it was at the open: balance is
    // still "abc", but level is already 5 from the earlier flush.
    std::vector<std::string> kept = original;
    kept[0] = "balance|2|NULL|abc";
    kept[1] = "level|1|5|NULL";
    EXPECT_EQ(StoredRows(backups[0]), kept);

    // "second" was still "NaN" when the first copy was made, so that copy already preserves it and
    // no other is needed.
    store->ReportUnreadable("second", "NaN", "not an amount");
    store->SetString("second", "0-0");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Backups(folder.path()).size(), 1u) << "one backup a run covers every value";
  }
  auto store = OpenOrFail(folder.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("balance"), "0-0");
}

TEST(PrefsStore, EveryWipeOfAStoreThatHoldsSomethingIsBackedUpKeepingTheNewestThree) {
  TempFolder folder;
  Log::ScopedCapture log;
  auto store = OpenOrFail(folder.path());
  ASSERT_TRUE(store);
  // Shares the backups' prefix but not their timestamp form, so pruning must neither delete it nor
  // count it among the three.
  WriteFile(folder / "velmora.db.bak-mine", "a file of the player's");

  store->DeleteAll();
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(Backups(folder.path()).size(), 1u) << "an empty store is wiped without a copy";

  for (int game = 1; game <= 5; ++game) {
    store->SetInt("game", game);
    ASSERT_TRUE(store->Flush());
    store->DeleteAll();
    // This key does not reach the file before the second wipe, so the copy holds just the game
    // row.
    store->SetInt("unsaved", 1);
    store->DeleteAll();  // one copy for two wipes of the same file
    ASSERT_TRUE(store->Flush());
  }
  const std::vector<fs::path> backups = Backups(folder.path());
  // The three newest copies plus the player's file. That file sorts last because a letter comes
  // after the digits of a timestamp.
  ASSERT_EQ(backups.size(), 4u);
  EXPECT_EQ(backups.back(), folder / "velmora.db.bak-mine") << "files of other names are left";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(backups[i].string());
    // Games 1 and 2 have been pruned, so indexes 0, 1 and 2 hold games 3, 4 and 5, oldest first.
    EXPECT_EQ(StoredRows(backups[i]),
              std::vector<std::string>{"game|1|" + std::to_string(3 + i) + "|NULL"});
    const std::string name = backups[i].filename().string();
    // velmora.db.bak-20261224T011500Z, then -2, -3... within one second
    ASSERT_GE(name.size(), 31u);
    // The prefix "velmora.db.bak-" takes 15 characters and the date 8, which puts T at index 23.
    // Six digits of time follow, which puts Z at index 30.
    EXPECT_EQ(name[23], 'T');
    EXPECT_EQ(name[30], 'Z');
  }
  // Five copies were made, though three remain. The wipe of the empty store at the start logged
  // none.
  EXPECT_EQ(log.Count("copied to"), 5);
  EXPECT_EQ(StoredRows(folder / "velmora.db"), std::vector<std::string>{});
}

// A game that had grown, wiped (say its tutorial flag became unreadable), and then a run
// of near-empty games wiped one after another: the grown game's copy outlives the run.
TEST(PrefsStore, TheLargestBackupOutlivesARunOfWipesOfSmallerGames) {
  TempFolder folder;
  Log::ScopedCapture log;
  auto store = OpenOrFail(folder.path());
  ASSERT_TRUE(store);
  // About 60,000 bytes of values, far more than the one-row games that follow, so this copy stays
  // the largest.
  for (int i = 0; i < 200; ++i) store->SetString("node" + std::to_string(i), std::string(300, 'n'));
  ASSERT_TRUE(store->Flush());
  store->DeleteAll();
  ASSERT_TRUE(store->Flush());
  const fs::path grown = Backups(folder.path()).front();

  for (int game = 1; game <= 5; ++game) {
    store->SetInt("tutorial game", game);
    ASSERT_TRUE(store->Flush());
    store->DeleteAll();
    ASSERT_TRUE(store->Flush());
    const std::vector<fs::path> backups = Backups(folder.path());
    SCOPED_TRACE(game);
    // The largest copy is kept on top of the three newest: 2 files after the first game, 3 after
    // the second and 4 from the third on.
    ASSERT_EQ(backups.size(), std::min(game, 3) + 1u);
    EXPECT_EQ(backups.front(), grown);
    // The newest copy sorts last and holds the game just wiped, so keeping the large one does not
    // cost the latest.
    EXPECT_EQ(StoredRows(backups.back()),
              std::vector<std::string>{"tutorial game|1|" + std::to_string(game) + "|NULL"});
  }
  EXPECT_EQ(StoredRows(grown).size(), 200u);
}

TEST(PrefsStore, WipeWaitsForItsBackup) {
  TempFolder folder;
  const std::string report = InChild([&]() -> std::string {
    PrefsOpenResult opened = PrefsStore::Open(folder.path());
    if (!opened.store) return "open failed: " + opened.error;
    PrefsStore& store = *opened.store;
    // About 200,000 bytes, written before the limit applies. A full copy of it cannot fit in the
    // 65,536 bytes allowed below.
    for (int i = 0; i < 200; ++i)
      store.SetString("key" + std::to_string(i), std::string(1000, 'v'));
    if (!store.Flush()) return "the first flush failed";

    // The file-size limit stands in for a full disk.
    FileSizeLimit full(64 * 1024);
    store.DeleteAll();
    if (store.Flush()) return "the wipe went ahead without its backup";
    if (store.LastFlushFailure().find("back up") == std::string::npos)
      return "the failure does not say why: " + store.LastFlushFailure();
    // Read through a second connection while the store is open: a wipe without a copy must leave
    // each of the rows in place.
    if (StoredRows(folder / "velmora.db").size() != 200) return "the file was changed";
    if (!Backups(folder.path()).empty()) return "a half-written copy was left";

    full.Lift();
    // DeleteAll is not called again, so the failed flush has to have kept the wipe pending.
    if (!store.Flush()) return "the wipe failed once the copy could be made";
    if (!store.LastFlushFailure().empty()) return "a failure is still reported";
    return "";
  });
  EXPECT_EQ(report, "");
  const std::vector<fs::path> backups = Backups(folder.path());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(StoredRows(backups[0]).size(), 200u);
  EXPECT_EQ(StoredRows(folder / "velmora.db"), std::vector<std::string>{});
}

TEST(PrefsFacade, WithoutAStoreActsOnATemporaryOneAndSaysSoOnce) {
  // Takes away any store an earlier test may have installed, so that the facade has to fall back
  // on its temporary one.
  Prefs::Install(nullptr);
  Log::ScopedCapture log;
  Prefs::SetInt("facadeProbe", 4);
  EXPECT_EQ(Prefs::GetInt("facadeProbe"), 4);
  EXPECT_TRUE(Prefs::HasKey("facadeProbe"));
  Prefs::DeleteKey("facadeProbe");
  EXPECT_FALSE(Prefs::HasKey("facadeProbe"));
  // Reports success although no file stands behind the temporary store, so callers need no special
  // case.
  EXPECT_TRUE(Prefs::Flush());
  // Six facade calls were made without a store, and they share one line.
  EXPECT_EQ(log.Count("no store installed"), 1);
}

TEST(PrefsFacade, CallsReachTheInstalledStoreUntilItIsDestroyed) {
  auto store = PrefsStore::InMemory();
  Prefs::Install(store.get());
  Prefs::SetString("name", "x");
  Prefs::SetInt("count", 2);
  EXPECT_EQ(store->GetString("name"), "x");
  // The facade hands out the installed object itself, not a copy, so changes made on either side
  // are seen on the other.
  EXPECT_EQ(&Prefs::Current(), store.get());
  Prefs::DeleteAll();
  EXPECT_FALSE(store->HasKey("count"));

  // The test still owns the store, since Install got a plain pointer. Its destruction has to clear
  // that pointer, or the next facade call would reach freed memory.
  store.reset();
  Log::ScopedCapture log;
  EXPECT_FALSE(Prefs::HasKey("name")) << "a destroyed store uninstalls itself";
  // Expected even if the test before has already caused this line in the same process, so the
  // once-only rule has to start afresh for a store that was installed and went away.
  EXPECT_EQ(log.Count("no store installed"), 1);
}

}  // namespace
}  // namespace Velmora::Platform
