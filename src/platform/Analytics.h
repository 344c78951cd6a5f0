// Analytics sink: where the game's design events go.
//
// By default each event is appended as one JSON line,
//   {"time":1718000000.25,"event":"game_play:level_up:1"}
// (time in Unix seconds), to `<dataDir>/analytics.jsonl`, opened at the first
// event after SetDataDir. Sending is fire-and-forget: a failure to write is
// logged once and the game carries on. Tests swap in a ScopedRecorder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Platform::Analytics {

inline constexpr std::string_view kFileName = "analytics.jsonl";

using Sink = std::function<void(std::string_view eventId)>;

void SendDesignEvent(std::string_view eventId);

// Points the default sink at `<dataDir>/analytics.jsonl`. Until then, or after an
// empty path, events are dropped (with one log line).
void SetDataDir(const std::filesystem::path& dataDir);

// Installs `sink` (an empty one restores the default file sink) and returns the
// previous one.
Sink SetSink(Sink sink);

// Records event ids sent during its lifetime, then restores the previous sink.
class ScopedRecorder {
 public:
  ScopedRecorder();
  ~ScopedRecorder();
  ScopedRecorder(const ScopedRecorder&) = delete;
  ScopedRecorder& operator=(const ScopedRecorder&) = delete;

  const std::vector<std::string>& Events() const { return events_; }

 private:
  std::vector<std::string> events_;
  Sink previous_;
};

}  // namespace Velmora::Platform::Analytics
