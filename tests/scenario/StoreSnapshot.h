// Every key of a game's saved store and its value as text, read from the database file.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

namespace Velmora::Testing {

using StoreSnapshot = std::map<std::string, std::string>;

inline StoreSnapshot ReadStore(const std::filesystem::path& database) {
  StoreSnapshot rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &stmt,
                         nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (sqlite3_column_int(stmt, 1) == 1) {
        rows[key] = std::to_string(sqlite3_column_int(stmt, 2));
      } else {
        const unsigned char* text = sqlite3_column_text(stmt, 3);
        rows[key] = text ? reinterpret_cast<const char*>(text) : "";
      }
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// The keys whose value differs between two snapshots (added, changed or removed), with
// the new value ("<removed>" for a removed key).
inline StoreSnapshot Changes(const StoreSnapshot& before, const StoreSnapshot& after) {
  StoreSnapshot changed;
  for (const auto& [key, value] : after) {
    auto it = before.find(key);
    if (it == before.end() || it->second != value) changed[key] = value;
  }
  for (const auto& [key, value] : before) {
    if (!after.count(key)) changed[key] = "<removed>";
  }
  return changed;
}

}  // namespace Velmora::Testing
