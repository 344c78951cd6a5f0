#include "progression/StoredCounter.h"

#include <algorithm>

#include "platform/Log.h"

namespace Velmora {

namespace {
// A stored text may be anything, a megabyte included: the line shows its start.
constexpr std::size_t kShownTextLength = 120;
}  // namespace

void ReportStoredValue(std::string_view key, std::string_view storedText, std::string_view why) {
  std::string shown(storedText.substr(0, kShownTextLength));
  if (storedText.size() > kShownTextLength) {
    shown += "... (" + std::to_string(storedText.size()) + " bytes)";
  }
  Platform::Log::Write(std::string(key) + " " + shown + ": " + std::string(why));
}

int StoredCounterCheck::Clamp(std::string_view key, int stored, int low, int high) {
  const int value = std::clamp(stored, low, high);
  if (value != stored && reported_ != stored) {
    reported_ = stored;
    ReportStoredValue(key, std::to_string(stored),
                      "outside " + std::to_string(low) + ".." + std::to_string(high) +
                          "; reading " + std::to_string(value));
  }
  return value;
}

}  // namespace Velmora
