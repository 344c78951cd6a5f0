// Prefs: the player's persistent key-value store of named int and string values.
//
// Reads come from memory. Writes mark the store dirty and reach the SQLite file
// `<dataDir>/velmora.db` at the next Flush(), all pending changes in one
// transaction; the engine flushes at every one-second tick, when the app goes to
// the background and on quit, so a crash loses at most about a second and never
// leaves a half-written file. One process at a time may own a data folder: Open()
// holds an advisory lock on `<dataDir>/velmora.lock` for the store's lifetime.
//
// Game code calls the `Prefs::` functions, which act on the installed store. Values the
// game keeps in memory between writes (node records) join the flush through a
// before-flush listener.
//
// Nothing the game saved is lost unseen: a whole-store wipe, and the first overwrite of a
// value reported unreadable, are preceded by a copy of the file as it stood,
// `<dataDir>/velmora.db.bak-<UTC time>`, of which the newest three are kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace Velmora::Platform {

struct PrefsOpenResult;

class PrefsStore {
 public:
  static constexpr std::string_view kDatabaseFileName = "velmora.db";
  static constexpr std::string_view kLockFileName = "velmora.lock";
  // Backups are `velmora.db` + this + a sortable UTC time (20261224T011500Z), with "-2",
  // "-3"... when two fall in one second.
  static constexpr std::string_view kBackupInfix = ".bak-";
  static constexpr int kBackupsKept = 3;

  // Opens (creating when missing) the store in `dataDir`. Refused, with `error`
  // set, when another store holds the folder or the file cannot be used. A file
  // that is not a readable store is renamed aside and a fresh store is started;
  // `notice` then says so and names where the old file went.
  static PrefsOpenResult Open(const std::filesystem::path& dataDir);

  // A store that never touches the disk, for tests and as a fallback.
  static std::unique_ptr<PrefsStore> InMemory();

  // Flushes, closes the file and releases the folder. Uninstalls itself if it is
  // the store `Prefs::` functions use.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key holds one value of one kind: reading it as the other kind gives
  // `defaultValue` (and one log line for that key).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  // The next flush first copies the file aside (when it holds anything), then wipes it.
  void DeleteAll();

  // For a stored value the game found unusable and replaced by its default: logs it once
  // per key (until the key is written again), quoting at most ~80 bytes of `storedText`,
  // and makes sure the file as it stood is backed up before a flush overwrites that key
  // (one such backup per run).
  void ReportUnreadable(std::string_view key, std::string_view storedText,
                        std::string_view why) const;

  // Writes every change since the last successful flush in one transaction; on the
  // installed store the before-flush listeners run first (see Prefs::AddBeforeFlush).
  // Returns true when nothing is pending afterwards. On failure the changes stay
  // pending for the next attempt and the memory state is untouched.
  bool Flush();
  bool IsDirty() const;
  // Why the last Flush failed; empty after a successful one.
  std::string LastFlushFailure() const;

  // Empty for an in-memory store.
  const std::filesystem::path& DataDir() const { return dataDir_; }
  std::filesystem::path DatabasePath() const;

 private:
  struct Database;
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  using Value = std::variant<int, std::string>;
  template <class V>
  using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
  using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

  PrefsStore();
  bool IsDirtyLocked() const;
  void Store(std::string_view key, Value value);
  void MarkPending(std::string_view key);
  void ReportWrongKind(std::string_view key, const Value& stored, std::string_view readAs) const;
  void ReportUnreadableLocked(std::string_view key, std::string_view storedText,
                              std::string_view why) const;
  bool BackupDueLocked() const;
  std::string TakeBackupLocked();

  // The store can be flushed from the system's event thread while the main thread
  // plays, so every member below is guarded.
  mutable std::mutex mutex_;
  StringMap<Value> values_;
  StringSet pendingKeys_;  // set or deleted since the last successful flush
  // Entries of flushed pending keys, kept for the next ones: the same keys change every
  // second, so a steady game refills the set without allocating.
  std::vector<StringSet::node_type> spareKeys_;
  bool pendingDeleteAll_ = false;
  mutable StringSet reportedKeys_;    // unreadable values already logged
  mutable StringSet unreadableKeys_;  // reported; the file is backed up before they are written
  bool reportBackupTaken_ = false;    // this run's backup covers every unreadable value
  bool wipeBackupDue_ = false;        // a DeleteAll waits for its backup
  int failedFlushes_ = 0;
  std::string lastFlushFailure_;
  std::unique_ptr<Database> database_;
  std::filesystem::path dataDir_;
  int lockFd_ = -1;
};

// Why a store could not be opened; the error text says it in words.
enum class PrefsFailure {
  None,
  Locked,        // another process holds the folder
  NotAFolder,    // the data folder's path is a file, or velmora.db is not a file
  NoPermission,  // the folder or the file may not be read or written by this user
  ReadOnly,      // the save, a side file of it, the folder or the file system is read-only
  DiskFull,
  Other,  // an input/output error, or a damaged save that could not be moved aside
};

struct PrefsOpenResult {
  std::unique_ptr<PrefsStore> store;  // null when refused
  std::string error;                  // non-empty when refused; ready to show
  PrefsFailure failure = PrefsFailure::None;
  std::string notice;  // non-empty when the saved file could not be used and a fresh store starts
};

// The store the game uses. With none installed, calls act on a temporary
// in-memory store and the first such call logs a line.
namespace Prefs {

// `store` is not owned; nullptr uninstalls.
void Install(PrefsStore* store);
PrefsStore& Current();

int GetInt(std::string_view key, int defaultValue = 0);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
bool HasKey(std::string_view key);
void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
// Wipes the store; the file is copied aside first (see PrefsStore::DeleteAll). Every
// whole-store wipe the game makes goes through here.
void DeleteAll();
bool Flush();
void ReportUnreadable(std::string_view key, std::string_view storedText, std::string_view why);

// `text` when it is at most `maxBytes` long, else its first bytes cut at a character
// boundary, "…" and its full length: log lines quote stored texts through this.
std::string Excerpt(std::string_view text, std::size_t maxBytes = 80);

// Listeners run at the start of every Flush of the installed store (not the flush of a
// store being destroyed), outside the store's lock, on the thread that flushes: one
// that touches game state must check that it runs on the game's thread. They may write
// values; a Flush from inside a listener flushes without running the listeners again.
// The store never owns game objects, so a listener stays until it is removed.
using FlushListenerToken = uint64_t;  // 0 is never handed out
FlushListenerToken AddBeforeFlush(std::function<void()> listener);
// A listener that runs only in the flushes made on the thread that adds it: for one that
// touches game state, added from the game's thread.
FlushListenerToken AddBeforeFlushOnThisThread(std::function<void()> listener);
bool RemoveBeforeFlush(FlushListenerToken token);

}  // namespace Prefs
}  // namespace Velmora::Platform
