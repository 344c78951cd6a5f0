/*
 * Reads a saved store from SQLite into memory and judges whether its contents hold together.
 * ReadStoreRows copies the rows out in one transaction, and the later steps work on that copy
 * alone. CheckStore runs its checks in order, from the file's integrity to balances, node records,
 * connections and levels, and stops at the first failure. The records parsed in one step feed the
 * connection check after it. ReadCounters is more lenient and puts a default in place of a missing
 * value.
 */
#include "StoreCheck.h"

#include <sqlite3.h>

#include <cmath>
#include <sstream>

#include "core/GameCurrencyHandler.h"
#include "core/IdleCurrency.h"
#include "network/NodedataToSave.h"
#include "progression/LockUnlockDataHandler.h"

namespace Velmora::Soak {
namespace {

const StoredValue* Find(const StoreRows& store, const std::string& key) {
  auto it = store.rows.find(key);
  return it == store.rows.end() ? nullptr : &it->second;
}

std::string Shown(const StoredValue& v) {
  return v.isInt ? std::to_string(v.intValue) : "\"" + v.text + "\"";
}

// A big number's stored text; false when it does not read, is negative or not finite.
bool ReadAmount(const StoredValue& v, double& out) {
  if (v.isInt) {
    out = static_cast<double>(v.intValue);
    return v.intValue >= 0;
  }
  IdleCurrency value;
  if (!IdleCurrency::ParseStoredForm(v.text, value)) return false;
  // Both pieces are tested before they are combined, and the combined amount again after, since it
  // too must be finite and not negative.
  if (!std::isfinite(value.Value) || value.Value < 0 || value.Exp < 0) return false;
  out = value.RealValue();
  return std::isfinite(out) && out >= 0;
}

double AmountOr(const StoreRows& store, const std::string& key, double fallback) {
  double out = fallback;
  if (const StoredValue* v = Find(store, key)) {
    // ReadAmount may fill out before it returns false, as with the integer -5, so the fallback has
    // to be put back.
    if (!ReadAmount(*v, out)) out = fallback;
  }
  return out;
}

long long IntOr(const StoreRows& store, const std::string& key, long long fallback) {
  const StoredValue* v = Find(store, key);
  return v && v->isInt ? v->intValue : fallback;
}

std::string Describe(OrganOfBody region, int id) {
  return std::string(OrganName(region)) + " " + std::to_string(id);
}

// The first entry with this place and id decides. sameTime is written only when one is found, and
// the times must be exactly equal, with no tolerance.
bool HasEntry(const std::vector<CellTimingInfo>& list, OrganOfBody place, int id, float timeRef,
              bool& sameTime) {
  for (const CellTimingInfo& e : list) {
    if (e.nodePlace == place && e.uniqueId == id) {
      sameTime = e.timeRef == timeRef;
      return true;
    }
  }
  return false;
}

// Every node record, read by the game's reader; a record with anything to repair fails.
std::optional<CheckFailure> ReadNodeRecords(
    const StoreRows& store, const SoakScene& scene,
    std::map<std::pair<OrganOfBody, int>, NodedataToSave>& out) {
  for (const SoakRegion& region : scene.regions) {
    for (const auto& [part, nodes] : region.nodesOfPart) {
      for (int id : nodes) {
        const std::string key = NodeRecordKey(region.organ, id);
        const StoredValue* v = Find(store, key);
        if (!v) continue;  // never written: the default record
        NodedataToSave record;
        std::string problem;
        if (v->isInt || !ReadNodeRecord(v->text, record, &problem) || !problem.empty()) {
          return CheckFailure{"node levels", key + " does not read cleanly (" +
                                                 (v->isInt ? "an integer" : problem) +
                                                 "): " + Shown(*v)};
        }
        if (record.currentUpgradeLevel < 0 ||
            record.currentUpgradeLevel > NodedataToSave::kMaxUpgradeLevel) {
          return CheckFailure{"node levels", key + " level " +
                                                 std::to_string(record.currentUpgradeLevel)};
        }
        // Nodes without a stored row never get here, so a connection that points at one is later
        // reported as lacking its other end.
        out[{region.organ, id}] = std::move(record);
      }
    }
  }
  return std::nullopt;
}

// Each connection is stored at both ends: if Head 0 lists Head 1 as primary, Head 1 must list Head
// 0 as secondary with the same timeRef. Both lists of every record are walked, so a leftover entry
// at either end is found.
std::optional<CheckFailure> CheckTwins(
    const std::map<std::pair<OrganOfBody, int>, NodedataToSave>& records) {
  auto recordOf = [&](OrganOfBody place, int id) -> const NodedataToSave* {
    auto it = records.find({place, id});
    return it == records.end() ? nullptr : &it->second;
  };
  for (const auto& [at, record] : records) {
    const auto& [place, id] = at;
    for (int side = 0; side < 2; ++side) {
      const auto& list = side == 0 ? record.listOfPrimaryUniqueIds : record.listOfSecondaryUniqueIds;
      for (const CellTimingInfo& e : list) {
        const NodedataToSave* partner = recordOf(e.nodePlace, e.uniqueId);
        bool sameTime = false;
        const std::string what = Describe(place, id) + (side == 0 ? " -> " : " <- ") +
                                 Describe(e.nodePlace, e.uniqueId);
        if (!partner ||
            !HasEntry(side == 0 ? partner->listOfSecondaryUniqueIds : partner->listOfPrimaryUniqueIds,
                      place, id, e.timeRef, sameTime)) {
          return CheckFailure{"connection twins", what + ": the other end has no entry"};
        }
        if (!sameTime) {
          std::ostringstream s;
          s << what << ": timeRef " << e.timeRef << " differs at the other end";
          return CheckFailure{"connection twins", s.str()};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<StoreRows> ReadStoreRows(const std::filesystem::path& database, bool checkIntegrity,
                                       std::string& error) {
  std::error_code ec;
  // Tested first so that a store not yet created gets its own message. The error_code form returns
  // false on trouble instead of throwing.
  if (!std::filesystem::exists(database, ec)) {
    error = "no store yet";
    return std::nullopt;
  }
  sqlite3* db = nullptr;
  StoreRows out;
  // The message belongs to the handle, so it is read before closing. SQLite can hand back a handle
  // even when opening fails, and that one has to be closed too; null means it could not be
  // allocated.
  auto fail = [&](const char* what) {
    error = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return std::nullopt;
  };
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    return fail("open");
  }
  // A lock held by another connection is waited for up to 200 ms before a call gives up as busy.
  sqlite3_busy_timeout(db, 200);
  // One read transaction, so the integrity verdict and the rows describe the same state.
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
  sqlite3_stmt* statement = nullptr;
  // A sound database gives the single row ok; otherwise the problems come as rows, joined here
  // with semicolons. Only this branch fills integrity, and CheckStore asks for ok, so rows meant
  // for it must be read with checkIntegrity on.
  if (checkIntegrity) {
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
      return fail("integrity_check");
    }
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      if (!out.integrity.empty()) out.integrity += "; ";
      const unsigned char* text = sqlite3_column_text(statement, 0);
      out.integrity += text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return fail("integrity_check");
  }
  // A game killed between creating the file and creating its table left an empty store.
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                         -1, &statement, nullptr) != SQLITE_OK) {
    return fail("schema");
  }
  const int tableCode = sqlite3_step(statement);
  sqlite3_finalize(statement);
  // DONE without a row means there is no prefs table. That is returned as a store without rows,
  // not as an error, and keeps the integrity result.
  if (tableCode == SQLITE_DONE) {
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return out;
  }
  if (tableCode != SQLITE_ROW) return fail("schema");
  if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &statement,
                         nullptr) != SQLITE_OK) {
    return fail("select");
  }
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    StoredValue v;
    v.isInt = sqlite3_column_int64(statement, 1) == 1;
    v.intValue = sqlite3_column_int64(statement, 2);
    // Column text belongs to SQLite and lasts only until the next step, so it is copied; a NULL
    // leaves the text empty.
    if (const unsigned char* text = sqlite3_column_text(statement, 3)) {
      v.text = reinterpret_cast<const char*>(text);
    }
    const unsigned char* key = sqlite3_column_text(statement, 0);
    out.rows[key ? reinterpret_cast<const char*>(key) : ""] = std::move(v);
  }
  sqlite3_finalize(statement);
  if (code != SQLITE_DONE) return fail("select");
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  return out;
}

// A missing or unreadable row takes its start value, 0 for the totals and 1 for the level; judging
// bad rows is left to CheckStore.
Counters ReadCounters(const StoreRows& store) {
  Counters c;
  c.cellsGenerated = AmountOr(store, LockUnlockDataHandler::kTotalCellsKey, 0);
  c.linesConnected = AmountOr(store, LockUnlockDataHandler::kTotalLinesKey, 0);
  c.unlockedParts = static_cast<int>(IntOr(store, LockUnlockDataHandler::kTotalUnlockPartKey, 0));
  c.level = static_cast<int>(IntOr(store, LockUnlockDataHandler::kCurrentLevelKey, 1));
  for (OrganOfBody organ : kControllerOrder) {
    const StoredValue* v = Find(store, std::string(OrganName(organ)) + "UnlockPart");
    if (!v || v->isInt) continue;
    std::stringstream list(v->text);
    std::string piece;
    while (std::getline(list, piece, ',')) {
      if (piece.empty()) continue;
      // A piece that does not start with a number is passed over: "1,,x,3" gives parts 1 and 3.
      try {
        c.partsBought.insert({static_cast<int>(organ), std::stoi(piece)});
      } catch (const std::exception&) {
      }
    }
  }
  return c;
}

// passed goes up by one after each of the five checks and is not reset here. A fault in the
// connections, for instance, returns with three added.
std::optional<CheckFailure> CheckStore(const StoreRows& store, const SoakScene& scene,
                                       int& passed) {
  if (store.integrity != "ok") return CheckFailure{"integrity", store.integrity};
  ++passed;

  for (const char* key : {GameCurrencyHandler::kNuronKey, GameCurrencyHandler::kDnaKey}) {
    const StoredValue* v = Find(store, key);
    double amount = 0;
    if (v && !ReadAmount(*v, amount)) {
      return CheckFailure{"balances", std::string(key) + " is negative or does not read: " +
                                          Shown(*v)};
    }
  }
  ++passed;

  std::map<std::pair<OrganOfBody, int>, NodedataToSave> records;
  if (auto failure = ReadNodeRecords(store, scene, records)) return failure;
  ++passed;
  if (auto failure = CheckTwins(records)) return failure;
  ++passed;

  struct Limit {
    std::string key;
    int top;
  };
  const Limit limits[] = {
      {LockUnlockDataHandler::kCurrentLevelKey, scene.topPlayerLevel},
      {std::string(UpgradeTypeName(UpgradeType::Speed)) + "level", scene.topSpeedLevel},
      {std::string(UpgradeTypeName(UpgradeType::Earning)) + "level", scene.topEarningLevel},
  };
  for (const Limit& limit : limits) {
    const StoredValue* v = Find(store, limit.key);
    // An absent row passes. With a top of 19 the integers 1 to 19 pass, while 0, 20 or a text
    // value fail.
    if (v && (!v->isInt || v->intValue < 1 || v->intValue > limit.top)) {
      return CheckFailure{"levels", limit.key + " " + Shown(*v) + " outside 1.." +
                                        std::to_string(limit.top)};
    }
  }
  for (const auto& [region, part] : ReadCounters(store).partsBought) {
    const SoakRegion* r = scene.Region(static_cast<OrganOfBody>(region));
    // LoadSoakScene also lists parts without nodes, with an empty vector, so buying one is not
    // taken for damage.
    if (!r || !r->nodesOfPart.count(part)) {
      return CheckFailure{"levels", "unlocked part " + Describe(static_cast<OrganOfBody>(region), part) +
                                        " is not in the region's part list"};
    }
  }
  ++passed;
  return std::nullopt;
}

}  // namespace Velmora::Soak
