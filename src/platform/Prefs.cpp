#include "platform/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <cstdint>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace Velmora::Platform {
namespace {

namespace fs = std::filesystem;

// Values of the `kind` column.
constexpr sqlite3_int64 kKindInt = 1;
constexpr sqlite3_int64 kKindString = 2;

constexpr char kCreateTable[] =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "int_value INTEGER, text_value TEXT)";

// An external reader (a tester's sqlite3 shell) may hold the file briefly; waiting
// longer than this would stall a frame.
constexpr int kBusyTimeoutMs = 250;

enum class OpenStatus { Ok, Unreadable, Failed };

struct UnusableRow {
  std::string key;
  std::string text;
  const char* why;
};

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

OpenStatus StatusOf(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenStatus::Unreadable
                                                               : OpenStatus::Failed;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

std::string ErrnoMessage() {
  return std::system_category().message(errno);
}

std::atomic<PrefsStore*> gInstalled{nullptr};
std::atomic<bool> gFallbackReported{false};

struct FlushListener {
  Prefs::FlushListenerToken token;
  std::function<void()> callback;
  // Runs only in flushes on this thread; the default id means any thread. Kept beside the
  // callback rather than captured in it, so copying the list for a flush allocates nothing.
  std::thread::id onlyOn;
};
std::mutex gListenersMutex;
std::vector<FlushListener> gListeners;
Prefs::FlushListenerToken gLastListenerToken = 0;
thread_local bool tRunningListeners = false;

// Copied first, so a listener may add or remove listeners; into a buffer kept per thread,
// so the flush of a steady game allocates nothing.
void RunBeforeFlushListeners() {
  if (tRunningListeners) return;
  thread_local std::vector<FlushListener> listeners;
  {
    std::lock_guard lock(gListenersMutex);
    if (gListeners.empty()) return;
    listeners = gListeners;
  }
  tRunningListeners = true;
  const std::thread::id self = std::this_thread::get_id();
  for (const FlushListener& listener : listeners) {
    if (listener.onlyOn != std::thread::id() && listener.onlyOn != self) continue;
    try {
      listener.callback();
    } catch (const std::exception& e) {
      Log::Write(std::string("Prefs: a before-flush listener failed: ") + e.what());
    } catch (...) {
      Log::Write("Prefs: a before-flush listener failed");
    }
  }
  listeners.clear();  // keeps the room, drops what the callbacks hold
  tRunningListeners = false;
}

}  // namespace

// The SQLite side of a file-backed store.
struct PrefsStore::Database {
  sqlite3* handle = nullptr;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
  std::string lastError;

  ~Database() {
    upsert.reset();
    erase.reset();
    eraseAll.reset();
    sqlite3_close_v2(handle);
  }

  int Prepare(const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr);
    out.reset(raw);
    if (code != SQLITE_OK) lastError = sqlite3_errmsg(handle);
    return code;
  }

  // Runs a statement that returns no rows we need.
  int Run(sqlite3_stmt* statement) {
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (code != SQLITE_DONE) lastError = sqlite3_errmsg(handle);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }

  int Exec(const char* sql) {
    Statement statement;
    const int code = Prepare(sql, statement);
    return code != SQLITE_OK ? code : Run(statement.get());
  }

  // Nothing is written before this passes, so an unreadable file is left as found.
  OpenStatus CheckReadable() {
    Statement check;
    int code = Prepare("PRAGMA quick_check", check);
    if (code != SQLITE_OK) return StatusOf(code);
    std::string verdict;
    while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
      if (!verdict.empty()) verdict += "; ";
      verdict += ColumnText(check.get(), 0);
    }
    if (code != SQLITE_DONE) {
      lastError = sqlite3_errmsg(handle);
      return StatusOf(code);
    }
    if (verdict != "ok") {
      lastError = "integrity check failed: " + verdict;
      return OpenStatus::Unreadable;
    }
    return OpenStatus::Ok;
  }

  // Whether the prefs table exists (`exists`) and has the shape the statements need.
  OpenStatus CheckSchema(bool& exists) {
    Statement query;
    int code = Prepare("SELECT type FROM sqlite_master WHERE name = ?1", query);
    if (code != SQLITE_OK) return StatusOf(code);
    sqlite3_bind_text(query.get(), 1, "prefs", -1, SQLITE_STATIC);
    code = sqlite3_step(query.get());
    if (code == SQLITE_DONE) {
      exists = false;
      return OpenStatus::Ok;
    }
    if (code != SQLITE_ROW) {
      lastError = sqlite3_errmsg(handle);
      return StatusOf(code);
    }
    exists = true;
    if (ColumnText(query.get(), 0) != "table") {
      lastError = "prefs is not a table";
      return OpenStatus::Unreadable;
    }

    code = Prepare("SELECT name, pk FROM pragma_table_info(?1)", query);
    if (code != SQLITE_OK) return StatusOf(code);
    sqlite3_bind_text(query.get(), 1, "prefs", -1, SQLITE_STATIC);
    std::set<std::pair<std::string, bool>> columns;
    while ((code = sqlite3_step(query.get())) == SQLITE_ROW) {
      columns.emplace(ColumnText(query.get(), 0), sqlite3_column_int(query.get(), 1) != 0);
    }
    if (code != SQLITE_DONE) {
      lastError = sqlite3_errmsg(handle);
      return StatusOf(code);
    }
    const std::set<std::pair<std::string, bool>> expected = {
        {"key", true}, {"kind", false}, {"int_value", false}, {"text_value", false}};
    if (columns != expected) {
      lastError = "the prefs table has an unexpected shape";
      return OpenStatus::Unreadable;
    }
    return OpenStatus::Ok;
  }

  // Reads every row; rows that do not hold a usable value are skipped, listed in
  // `unusable` and left in the file.
  OpenStatus Load(StringMap<Value>& values, std::vector<UnusableRow>& unusable) {
    Statement query;
    int code = Prepare("SELECT key, kind, int_value, text_value FROM prefs", query);
    if (code != SQLITE_OK) return StatusOf(code);
    sqlite3_stmt* row = query.get();
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
      std::string key = ColumnText(row, 0);
      const char* problem = nullptr;
      if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        problem = "its key is not text";
      } else if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        problem = "its kind is not a number";
      } else if (const sqlite3_int64 kind = sqlite3_column_int64(row, 1); kind == kKindInt) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) {
          problem = "its int value is missing or not an integer";
        } else if (number < std::numeric_limits<int>::min() ||
                   number > std::numeric_limits<int>::max()) {
          problem = "its int value is out of range";
        } else {
          values.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
        }
      } else if (kind == kKindString) {
        if (sqlite3_column_type(row, 3) != SQLITE_TEXT) {
          problem = "its text value is missing or not text";
        } else {
          values.insert_or_assign(std::move(key), Value(ColumnText(row, 3)));
        }
      } else {
        problem = "its kind is unknown";
      }
      if (problem) {
        const int valueColumn = sqlite3_column_int64(row, 1) == kKindString ? 3 : 2;
        unusable.push_back({std::move(key), ColumnText(row, valueColumn), problem});
      }
    }
    if (code != SQLITE_DONE) {
      lastError = sqlite3_errmsg(handle);
      return StatusOf(code);
    }
    return OpenStatus::Ok;
  }

  // Opens `file` into `out` and loads its values. On a non-Ok status `lastError`
  // of `out` (when set) says why.
  static OpenStatus Open(const fs::path& file, std::unique_ptr<Database>& out,
                         StringMap<Value>& values, std::vector<UnusableRow>& unusable) {
    out = std::make_unique<Database>();
    Database& db = *out;
    const int code = sqlite3_open_v2(file.c_str(), &db.handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
      db.lastError = db.handle ? sqlite3_errmsg(db.handle) : sqlite3_errstr(code);
      return StatusOf(code);
    }
    sqlite3_extended_result_codes(db.handle, 1);
    sqlite3_busy_timeout(db.handle, kBusyTimeoutMs);

    bool tableExists = false;
    OpenStatus status = db.CheckReadable();
    if (status == OpenStatus::Ok) status = db.CheckSchema(tableExists);
    if (status == OpenStatus::Unreadable) {
      // Closing would otherwise checkpoint a write-ahead log into a file we are
      // about to move aside as it is.
      sqlite3_db_config(db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    if (status != OpenStatus::Ok) return status;

    // WAL with FULL sync: a commit is durable once Flush returns, and a process
    // killed mid-write leaves the previous commit intact.
    int setup = db.Exec("PRAGMA journal_mode = WAL");
    if (setup == SQLITE_OK) setup = db.Exec("PRAGMA synchronous = FULL");
    if (setup == SQLITE_OK && !tableExists) setup = db.Exec(kCreateTable);
    if (setup == SQLITE_OK) {
      setup = db.Prepare(
          "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) "
          "VALUES(?1, ?2, ?3, ?4)",
          db.upsert);
    }
    if (setup == SQLITE_OK) setup = db.Prepare("DELETE FROM prefs WHERE key = ?1", db.erase);
    if (setup == SQLITE_OK) setup = db.Prepare("DELETE FROM prefs", db.eraseAll);
    if (setup != SQLITE_OK) return StatusOf(setup);
    return db.Load(values, unusable);
  }

  // Whether the prefs table holds any row; a failed query counts as holding some.
  bool HoldsRows() {
    Statement query;
    if (Prepare("SELECT EXISTS(SELECT 1 FROM prefs)", query) != SQLITE_OK) return true;
    const bool rows = sqlite3_step(query.get()) != SQLITE_ROW || sqlite3_column_int(query.get(), 0);
    return rows;
  }

  // A consistent copy of the committed file at `to`, which must not exist yet.
  std::string CopyTo(const fs::path& to) {
    Statement vacuum;
    int code = Prepare("VACUUM INTO ?1", vacuum);
    if (code == SQLITE_OK) {
      sqlite3_bind_text(vacuum.get(), 1, to.c_str(), -1, SQLITE_TRANSIENT);
      code = Run(vacuum.get());
    }
    return code == SQLITE_OK ? std::string() : lastError.empty() ? sqlite3_errstr(code) : lastError;
  }

  // One transaction: the optional wipe, then every pending key as it is in memory
  // (written when present, deleted when absent). Returns an empty text on success.
  std::string Write(const StringMap<Value>& values, const StringSet& keys, bool deleteAll) {
    int code = Exec("BEGIN IMMEDIATE");
    if (code == SQLITE_OK && deleteAll) code = Run(eraseAll.get());
    for (auto key = keys.begin(); code == SQLITE_OK && key != keys.end(); ++key) {
      const auto found = values.find(*key);
      sqlite3_stmt* statement = found == values.end() ? erase.get() : upsert.get();
      sqlite3_bind_text64(statement, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
      if (found != values.end()) {
        if (const int* number = std::get_if<int>(&found->second)) {
          sqlite3_bind_int64(statement, 2, kKindInt);
          sqlite3_bind_int64(statement, 3, *number);
        } else {
          const std::string& text = std::get<std::string>(found->second);
          sqlite3_bind_int64(statement, 2, kKindString);
          sqlite3_bind_text64(statement, 4, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
      }
      code = Run(statement);
    }
    if (code == SQLITE_OK) code = Exec("COMMIT");
    if (code == SQLITE_OK) return {};
    std::string failure = lastError;
    if (!sqlite3_get_autocommit(handle)) Exec("ROLLBACK");
    return failure.empty() ? sqlite3_errstr(code) : failure;
  }
};

namespace {

PrefsFailure FailureOfErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return PrefsFailure::NoPermission;
    case EROFS:
      return PrefsFailure::ReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return PrefsFailure::DiskFull;
    case ENOTDIR:
    case EEXIST:
    case EISDIR:
      return PrefsFailure::NotAFolder;
    default:
      return PrefsFailure::Other;
  }
}

PrefsFailure FailureOfSqlite(int code) {
  switch (code & 0xff) {
    case SQLITE_READONLY:
      return PrefsFailure::ReadOnly;
    case SQLITE_FULL:
      return PrefsFailure::DiskFull;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return PrefsFailure::NoPermission;
    default:
      return PrefsFailure::Other;
  }
}

// Why the game may not write `path` (a folder when `folder`), or None; `reason` then
// says so, to follow the path's name. A path whose mode grants nobody a write is
// refused even to a user whose rights would let it through: the player marked it
// read-only. A missing path is fine.
PrefsFailure WriteRefusal(const fs::path& path, bool folder, std::string& reason) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return PrefsFailure::None;
    const int code = errno;
    reason = "cannot be looked at: " + std::system_category().message(code);
    return FailureOfErrno(code);
  }
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    reason = "is read-only";
    return PrefsFailure::ReadOnly;
  }
  if (::access(path.c_str(), folder ? R_OK | W_OK | X_OK : R_OK | W_OK) != 0) {
    const int code = errno;
    if (code == EROFS) {
      reason = "is on a read-only file system";
      return PrefsFailure::ReadOnly;
    }
    reason = "may not be written by this user (" + std::system_category().message(code) + ")";
    return FailureOfErrno(code);
  }
  return PrefsFailure::None;
}

// Holds an exclusive lock on the folder's lock file. The kernel drops it when the
// process ends, however it ends. flock rather than fcntl so that a second open in
// the same process is refused too.
int LockFolder(const fs::path& dataDir, PrefsOpenResult& result) {
  const fs::path lockPath = dataDir / PrefsStore::kLockFileName;
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    result.failure = FailureOfErrno(errno);
    result.error = "Cannot open the lock file " + lockPath.string() + ": " + ErrnoMessage();
    return -1;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      result.failure = PrefsFailure::Locked;
      result.error = "Velmora is already running with data folder " + dataDir.string();
    } else {
      result.failure = FailureOfErrno(errno);
      result.error = "Cannot lock " + lockPath.string() + ": " + ErrnoMessage();
    }
    ::close(fd);
    return -1;
  }
  return fd;
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames `file` and its SQLite side files to `<file>.corrupt-<local time>`.
// A side file left behind could be replayed into the fresh store, so failing to
// move one fails the whole move.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  std::error_code ec;
  const std::string base = file.filename().string() + ".corrupt-" + stamp;
  for (int attempt = 1;; ++attempt) {
    movedTo = file.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
    bool taken = fs::exists(movedTo, ec);
    for (std::string_view side : kSideFiles)
      taken = taken || fs::exists(WithSuffix(movedTo, side), ec);
    if (!taken) break;
  }
  fs::rename(file, movedTo, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (std::string_view side : kSideFiles) {
    const fs::path from = WithSuffix(file, side);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(movedTo, side), ec);
    if (ec) {
      error = "cannot move " + from.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// The time and counter of a backup's name; false for any other file, which is never
// removed.
bool BackupOrder(std::string_view name, std::string_view prefix,
                 std::pair<std::string, long>& order) {
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  constexpr std::size_t kStampLength = 16;  // 20261224T011500Z
  if (name.size() < kStampLength || name[kStampLength - 1] != 'Z' || name[8] != 'T') return false;
  order = {std::string(name.substr(0, kStampLength)), 1};
  name.remove_prefix(kStampLength);
  if (name.empty()) return true;
  if (name.size() < 2 || name.size() > 9 || name[0] != '-') return false;
  long counter = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return false;
    counter = counter * 10 + (c - '0');
  }
  order.second = counter;
  return true;
}

// Where the next backup of `file` goes: `<file>.bak-<UTC time>`, with a counter past
// any that second already has (a pruned name is never reused, or it would sort oldest).
fs::path NextBackupPath(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string prefix = file.filename().string() + std::string(PrefsStore::kBackupInfix);
  long counter = 0;
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::pair<std::string, long> order;
    if (BackupOrder(it->path().filename().string(), prefix, order) && order.first == stamp) {
      counter = std::max(counter, order.second);
    }
  }
  for (++counter;; ++counter) {
    fs::path candidate = file.parent_path() / (prefix + stamp);
    if (counter > 1) candidate += "-" + std::to_string(counter);
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

// Removes all but the newest kBackupsKept backups of `file`, and the largest of the older
// ones when it is larger than each of those: a run of wipes of near-empty games (a tutorial
// quit again and again) must not push out the copy of a game that had grown.
void PruneBackups(const fs::path& file) {
  const std::string prefix = file.filename().string() + std::string(PrefsStore::kBackupInfix);
  std::vector<std::pair<std::pair<std::string, long>, fs::path>> backups;
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::pair<std::string, long> order;
    if (BackupOrder(it->path().filename().string(), prefix, order)) {
      backups.emplace_back(std::move(order), it->path());
    }
  }
  if (backups.size() <= static_cast<std::size_t>(PrefsStore::kBackupsKept)) return;
  std::sort(backups.begin(), backups.end());
  const std::size_t older = backups.size() - PrefsStore::kBackupsKept;
  auto sizeOf = [](const fs::path& backup) {
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(backup, sizeError);
    return sizeError ? std::uintmax_t{0} : size;
  };
  std::uintmax_t newestLargest = 0;
  for (std::size_t i = older; i < backups.size(); ++i) {
    newestLargest = std::max(newestLargest, sizeOf(backups[i].second));
  }
  std::size_t spared = older;  // none
  std::uintmax_t sparedSize = newestLargest;
  for (std::size_t i = 0; i < older; ++i) {
    const std::uintmax_t size = sizeOf(backups[i].second);
    if (size > sparedSize) {
      spared = i;
      sparedSize = size;
    }
  }
  for (std::size_t i = 0; i < older; ++i) {
    if (i == spared) continue;
    if (!fs::remove(backups[i].second, ec) && ec) {
      Log::Write("Prefs: cannot remove the old backup " + backups[i].second.string() + ": " +
                 ec.message());
    }
  }
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsOpenResult PrefsStore::Open(const fs::path& dataDir) {
  PrefsOpenResult result;
  const auto refuse = [&result](PrefsFailure failure, std::string error) {
    result.failure = failure;
    result.error = std::move(error);
    result.store.reset();
    return std::move(result);
  };
  std::error_code ec;
  if (fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec)) {
    return refuse(PrefsFailure::NotAFolder,
                  "Cannot use the data folder " + dataDir.string() + ": it is not a folder");
  }
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir)) {
    return refuse(ec ? FailureOfErrno(ec.value()) : PrefsFailure::NotAFolder,
                  "Cannot use the data folder " + dataDir.string() + ": " +
                      (ec ? ec.message() : std::string("it is not a folder")));
  }
  // SQLite makes its journal files beside the save: a folder that takes no new file
  // would let the game start and then lose every save.
  std::string why;
  if (PrefsFailure failure = WriteRefusal(dataDir, true, why); failure != PrefsFailure::None) {
    return refuse(failure, "Cannot save the game: the data folder " + dataDir.string() + " " + why +
                               "; make it writable to play");
  }

  std::unique_ptr<PrefsStore> store(new PrefsStore());
  store->dataDir_ = dataDir;
  store->lockFd_ = LockFolder(dataDir, result);
  if (store->lockFd_ < 0) return result;

  // Checked before SQLite sees the file: opened read-only, it would play a game it
  // cannot save and leave side files as read-only as the save, which block the next
  // start even once the save is writable again.
  const fs::path file = store->DatabasePath();
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
    return refuse(PrefsFailure::NotAFolder,
                  "Cannot use the saved game " + file.string() + ": it is not a file");
  }
  for (std::string_view side : {std::string_view(), kSideFiles[0], kSideFiles[1], kSideFiles[2]}) {
    const fs::path path = WithSuffix(file, side);
    if (PrefsFailure failure = WriteRefusal(path, false, why); failure != PrefsFailure::None) {
      return refuse(failure, "Cannot save the game: " + path.string() + " " + why +
                                 "; make it writable to play");
    }
  }
  // SQLite takes an empty file for a new store; the player should hear that the save
  // held nothing. A log beside it may still hold the store, so SQLite decides then.
  const fs::path log = WithSuffix(file, kSideFiles[0]);
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec &&
      !(fs::exists(log, ec) && fs::file_size(log, ec) > 0)) {
    result.notice =
        "The saved data in " + file.string() + " was empty (0 bytes); the game starts fresh.";
  }

  std::vector<UnusableRow> unusable;
  OpenStatus status = Database::Open(file, store->database_, store->values_, unusable);
  if (status == OpenStatus::Unreadable) {
    const std::string reason = store->database_->lastError;
    store->database_.reset();
    store->values_.clear();
    unusable.clear();
    fs::path movedTo;
    std::string moveError;
    if (!MoveAside(file, movedTo, moveError)) {
      return refuse(PrefsFailure::Other, "The saved data in " + file.string() +
                                             " cannot be read (" + reason +
                                             ") and could not be moved aside: " + moveError);
    }
    result.notice = "The saved data in " + file.string() + " could not be read (" + reason +
                    "). It was moved to " + movedTo.string() + " and the game starts fresh.";
    status = Database::Open(file, store->database_, store->values_, unusable);
  }
  sqlite3* handle = store->database_->handle;
  if (status == OpenStatus::Ok && sqlite3_db_readonly(handle, "main") == 1) {
    return refuse(PrefsFailure::ReadOnly,
                  "Cannot save the game: " + file.string() + " can only be opened read-only");
  }
  if (status != OpenStatus::Ok) {
    const PrefsFailure failure =
        handle ? FailureOfSqlite(sqlite3_extended_errcode(handle)) : PrefsFailure::Other;
    return refuse(failure, "Cannot open the saved data in " + file.string() + ": " +
                               store->database_->lastError);
  }
  for (const UnusableRow& row : unusable) {
    store->ReportUnreadableLocked(row.key, row.text, row.why);
  }
  result.store = std::move(store);
  return result;
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore());
}

PrefsStore::~PrefsStore() {
  PrefsStore* self = this;
  gInstalled.compare_exchange_strong(self, nullptr);
  if (database_ && !Flush()) {
    Log::Write("Prefs: closing " + DatabasePath().string() + " with unsaved changes");
  }
  database_.reset();
  if (lockFd_ >= 0) ::close(lockFd_);
}

fs::path PrefsStore::DatabasePath() const {
  return dataDir_.empty() ? fs::path() : dataDir_ / kDatabaseFileName;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  if (const int* number = std::get_if<int>(&found->second)) return *number;
  ReportWrongKind(key, found->second, "an int");
  return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return std::string(defaultValue);
  if (const std::string* text = std::get_if<std::string>(&found->second)) return *text;
  ReportWrongKind(key, found->second, "a string");
  return std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PrefsStore::SetInt(std::string_view key, int value) {
  Store(key, Value(value));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  {
    // A text rewritten every flush keeps its buffer.
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found != values_.end()) {
      if (std::string* text = std::get_if<std::string>(&found->second)) {
        if (*text == value) return;
        text->assign(value);
        MarkPending(key);
        return;
      }
    }
  }
  Store(key, Value(std::string(value)));
}

void PrefsStore::Store(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (found->second == value) {
    return;
  } else {
    found->second = std::move(value);
  }
  MarkPending(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
  // Marked even when absent from memory: the file may hold a row that failed to load.
  MarkPending(key);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  // A second wipe before the flush finds the file as the first one did.
  if (database_ && !pendingDeleteAll_) wipeBackupDue_ = true;
  values_.clear();
  pendingKeys_.clear();
  reportedKeys_.clear();
  pendingDeleteAll_ = true;
}

void PrefsStore::MarkPending(std::string_view key) {
  if (pendingKeys_.find(key) == pendingKeys_.end()) {
    if (spareKeys_.empty()) {
      // Room for any usual key and a place among the spares, made while the set grows, so
      // that a reused entry or the flush that frees it never allocates.
      constexpr std::size_t kSpareKeyCapacity = 64;
      std::string entry;
      entry.reserve(std::max(key.size(), kSpareKeyCapacity));
      entry.assign(key);
      pendingKeys_.insert(std::move(entry));
      spareKeys_.reserve(pendingKeys_.size());
    } else {
      StringSet::node_type node = std::move(spareKeys_.back());
      spareKeys_.pop_back();
      node.value().assign(key);
      pendingKeys_.insert(std::move(node));
    }
  }
  if (const auto reported = reportedKeys_.find(key); reported != reportedKeys_.end()) {
    reportedKeys_.erase(reported);
  }
}

void PrefsStore::ReportWrongKind(std::string_view key, const Value& stored,
                                 std::string_view readAs) const {
  // Before the copy below: a game may read a wrong-kind key every frame.
  if (reportedKeys_.find(key) != reportedKeys_.end()) return;
  const std::string text = std::holds_alternative<int>(stored)
                               ? std::to_string(std::get<int>(stored))
                               : std::get<std::string>(stored);
  const char* held = std::holds_alternative<int>(stored) ? "an int" : "a string";
  ReportUnreadableLocked(key, text,
                         std::string("it holds ") + held + ", read as " + std::string(readAs));
}

void PrefsStore::ReportUnreadable(std::string_view key, std::string_view storedText,
                                  std::string_view why) const {
  std::lock_guard lock(mutex_);
  ReportUnreadableLocked(key, storedText, why);
}

void PrefsStore::ReportUnreadableLocked(std::string_view key, std::string_view storedText,
                                        std::string_view why) const {
  if (reportedKeys_.find(key) != reportedKeys_.end()) return;
  reportedKeys_.emplace(key);
  const bool keptInBackup = database_ && !reportBackupTaken_;
  if (keptInBackup) unreadableKeys_.emplace(key);
  Log::Write("Prefs: the stored value of '" + Prefs::Excerpt(key) + "' cannot be used (" +
             std::string(why) + "): \"" + Prefs::Excerpt(storedText) + "\"; the default is used" +
             (keptInBackup ? ", and the file is backed up before the value is overwritten" : ""));
}

bool PrefsStore::BackupDueLocked() const {
  if (wipeBackupDue_) return true;
  if (unreadableKeys_.empty()) return false;
  const StringSet& fewer =
      unreadableKeys_.size() < pendingKeys_.size() ? unreadableKeys_ : pendingKeys_;
  const StringSet& more = &fewer == &pendingKeys_ ? unreadableKeys_ : pendingKeys_;
  return std::any_of(fewer.begin(), fewer.end(),
                     [&more](const std::string& key) { return more.find(key) != more.end(); });
}

// The copy is of the file as the last flush left it: nothing is written between the
// DeleteAll or the report and this flush.
std::string PrefsStore::TakeBackupLocked() {
  const fs::path file = DatabasePath();
  const char* why =
      wipeBackupDue_ ? "before wiping it" : "before overwriting a value that could not be read";
  if (database_->HoldsRows()) {
    const fs::path backup = NextBackupPath(file);
    if (std::string failure = database_->CopyTo(backup); !failure.empty()) {
      std::error_code ec;
      fs::remove(backup, ec);
      return "cannot back up the saved game to " + backup.string() + ": " + failure;
    }
    Log::Write("Prefs: the saved game was copied to " + backup.string() + " " + why);
    PruneBackups(file);
  }
  wipeBackupDue_ = false;
  reportBackupTaken_ = true;
  unreadableKeys_.clear();
  return {};
}

bool PrefsStore::Flush() {
  if (gInstalled.load() == this) RunBeforeFlushListeners();
  std::lock_guard lock(mutex_);
  if (!IsDirtyLocked()) {
    lastFlushFailure_.clear();
    return true;
  }
  if (database_) {
    // Without its backup a wipe or an overwrite waits: the file stays as it is.
    std::string failure = BackupDueLocked() ? TakeBackupLocked() : std::string();
    if (failure.empty()) failure = database_->Write(values_, pendingKeys_, pendingDeleteAll_);
    lastFlushFailure_ = failure;
    if (!failure.empty()) {
      // One line per run of failures: a full disk would otherwise log every second.
      if (failedFlushes_++ == 0) {
        Log::Write("Prefs: saving to " + DatabasePath().string() +
                   " failed; changes kept for the next attempt: " + failure);
      }
      return false;
    }
    if (failedFlushes_ > 0) {
      Log::Write("Prefs: saving works again after " + std::to_string(failedFlushes_) +
                 " failed attempts");
      failedFlushes_ = 0;
    }
  }
  while (!pendingKeys_.empty()) spareKeys_.push_back(pendingKeys_.extract(pendingKeys_.begin()));
  pendingDeleteAll_ = false;
  return true;
}

std::string PrefsStore::LastFlushFailure() const {
  std::lock_guard lock(mutex_);
  return lastFlushFailure_;
}

bool PrefsStore::IsDirty() const {
  std::lock_guard lock(mutex_);
  return IsDirtyLocked();
}

bool PrefsStore::IsDirtyLocked() const {
  return pendingDeleteAll_ || !pendingKeys_.empty();
}

namespace Prefs {

void Install(PrefsStore* store) {
  gInstalled.store(store);
  gFallbackReported.store(false);
}

PrefsStore& Current() {
  if (PrefsStore* store = gInstalled.load()) return *store;
  // Never destroyed, so it outlives any static that still calls in at exit.
  static PrefsStore* const fallback = PrefsStore::InMemory().release();
  if (!gFallbackReported.exchange(true)) {
    Log::Write("Prefs: no store installed; values go to a temporary in-memory store");
  }
  return *fallback;
}

int GetInt(std::string_view key, int defaultValue) {
  return Current().GetInt(key, defaultValue);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
  return Current().GetString(key, defaultValue);
}
bool HasKey(std::string_view key) {
  return Current().HasKey(key);
}
void SetInt(std::string_view key, int value) {
  Current().SetInt(key, value);
}
void SetString(std::string_view key, std::string_view value) {
  Current().SetString(key, value);
}
void DeleteKey(std::string_view key) {
  Current().DeleteKey(key);
}
void DeleteAll() {
  Current().DeleteAll();
}
bool Flush() {
  return Current().Flush();
}
void ReportUnreadable(std::string_view key, std::string_view storedText, std::string_view why) {
  Current().ReportUnreadable(key, storedText, why);
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  // Back to the first byte of a character, so the cut never splits one.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "\xE2\x80\xA6 (" + std::to_string(text.size()) +
         " bytes)";
}

namespace {

FlushListenerToken AddListener(std::function<void()> listener, std::thread::id onlyOn) {
  std::lock_guard lock(gListenersMutex);
  const FlushListenerToken token = ++gLastListenerToken;
  gListeners.push_back({token, std::move(listener), onlyOn});
  return token;
}

}  // namespace

FlushListenerToken AddBeforeFlush(std::function<void()> listener) {
  return AddListener(std::move(listener), std::thread::id());
}

FlushListenerToken AddBeforeFlushOnThisThread(std::function<void()> listener) {
  return AddListener(std::move(listener), std::this_thread::get_id());
}

bool RemoveBeforeFlush(FlushListenerToken token) {
  std::lock_guard lock(gListenersMutex);
  return std::erase_if(gListeners, [token](const FlushListener& l) { return l.token == token; }) > 0;
}

}  // namespace Prefs
}  // namespace Velmora::Platform
