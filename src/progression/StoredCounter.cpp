#include "progression/StoredCounter.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace Velmora {

void ReportStoredValue(std::string_view key, std::string_view storedText, std::string_view why) {
  Platform::Prefs::ReportUnreadable(key, storedText, why);
}

int StoredCounterCheck::Clamp(std::string_view key, int stored, int low, int high) {
  const int value = std::clamp(stored, low, high);
  if (value != stored && reported_ != stored) {
    reported_ = stored;
    // Not the store's unreadable report: the value is bent to the range, not replaced by
    // the default.
    Platform::Log::Write(std::string(key) + " " + std::to_string(stored) + ": outside " +
                         std::to_string(low) + ".." + std::to_string(high) + "; reading " +
                         std::to_string(value));
  }
  return value;
}

}  // namespace Velmora
