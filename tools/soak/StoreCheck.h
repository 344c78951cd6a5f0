// Reading a game's store from outside while the game may be running or was just killed,
// and the checks a store must pass after any crash: the file is sound, the balances read
// and are not negative, every connection is recorded at both of its ends, every level
// lies inside its list. Values are read through the game's own parsers.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SoakScene.h"

namespace Velmora::Soak {

struct StoredValue {
  bool isInt = false;
  long long intValue = 0;
  std::string text;
  bool operator==(const StoredValue&) const = default;
};

struct StoreRows {
  std::map<std::string, StoredValue> rows;
  std::string integrity;  // what PRAGMA integrity_check said ("ok" when sound)
};

// Read only; a file without the table reads as an empty store. Nothing when the file does
// not exist yet or cannot be read at this moment (`error` then says why).
std::optional<StoreRows> ReadStoreRows(const std::filesystem::path& database, bool checkIntegrity,
                                       std::string& error);

// The figures that only grow while the player plays.
struct Counters {
  double cellsGenerated = 0;
  double linesConnected = 0;
  int unlockedParts = 0;  // OverAllUnlockedPart
  int level = 1;
  std::set<std::pair<int, int>> partsBought;  // (region, part) in the regions' part lists

  static constexpr const char* kNames[] = {"cells generated", "lines connected",
                                           "unlocked parts", "level"};
  std::vector<double> Values() const {
    return {cellsGenerated, linesConnected, static_cast<double>(unlockedParts),
            static_cast<double>(level)};
  }
};

Counters ReadCounters(const StoreRows& store);

struct CheckFailure {
  std::string check;
  std::string detail;
};

// Runs every check on `store`; each passed check adds one to `passed`. The first failure,
// or nothing when all pass.
std::optional<CheckFailure> CheckStore(const StoreRows& store, const SoakScene& scene,
                                       int& passed);

}  // namespace Velmora::Soak
