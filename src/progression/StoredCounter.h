// Stored values a person may have edited between runs. Counters and levels read back within
// what the scene can reach, and one outside that range is reported once (one log line
// naming the key, the stored number and what it reads as) while it stays in the store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

// A stored value the game cannot use and replaces by its default: reported once per key
// through the store, which keeps the text in a backup before it is overwritten.
void ReportStoredValue(std::string_view key, std::string_view storedText, std::string_view why);

// One check per stored counter; its owner keeps it, so a value is reported once however
// often it is read.
class StoredCounterCheck {
 public:
  // `stored` clamped to [low, high] (low <= high); a clamped value is reported once for
  // each distinct stored number.
  int Clamp(std::string_view key, int stored, int low, int high);

 private:
  std::optional<int> reported_;
};

}  // namespace Velmora
