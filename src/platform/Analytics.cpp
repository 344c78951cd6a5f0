/*
 * Routes design events either to an installed sink or to a file of JSON lines. One mutex guards
 * the sink and the file state, so sending, changing the folder and swapping sinks can happen on
 * different threads.
 */
#include "platform/Analytics.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace Velmora::Platform::Analytics {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The default sink: JSON lines appended to a file opened on first use.
struct JsonLinesFile {
  std::filesystem::path path;
  std::unique_ptr<std::FILE, FileCloser> file;
  bool failureReported = false;

  void Append(std::string_view eventId) {
    // A failed open leaves the file null, so the next event tries again; only the log message is
    // limited to one.
    if (!file && !path.empty()) file.reset(std::fopen(path.c_str(), "a"));
    if (!file) {
      ReportOnce(path.empty() ? std::string("no data folder set") : "cannot open " + path.string());
      return;
    }
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    Json line;
    line["time"] = now;
    line["event"] = eventId;
    // Invalid UTF-8 in an event id is replaced instead of making dump throw.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fflush(file.get()) != 0) {
      ReportOnce("cannot write " + path.string());
      // Closing here makes the next event reopen the file in append mode.
      file.reset();
    }
  }

  void ReportOnce(const std::string& why) {
    if (failureReported) return;
    failureReported = true;
    Log::Write("Analytics: design events are dropped: " + why);
  }
};

struct State {
  std::mutex mutex;
  Sink sink;
  JsonLinesFile file;
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

void SendDesignEvent(std::string_view eventId) {
  State& state = GetState();
  // The lock is held while the sink runs, so a sink must not call back into this namespace: the
  // mutex is not recursive.
  std::lock_guard lock(state.mutex);
  if (state.sink) {
    state.sink(eventId);
  } else {
    state.file.Append(eventId);
  }
}

void SetDataDir(const std::filesystem::path& dataDir) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  // Replacing the whole record closes the old file and allows one new failure message.
  state.file = JsonLinesFile{dataDir.empty() ? dataDir : dataDir / kFileName, nullptr, false};
}

Sink SetSink(Sink sink) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  return std::exchange(state.sink, std::move(sink));
}

// The sink writes to events_, which is declared before previous_ and so already exists when the
// sink is installed.
ScopedRecorder::ScopedRecorder()
    : previous_(SetSink([this](std::string_view eventId) { events_.emplace_back(eventId); })) {}

ScopedRecorder::~ScopedRecorder() {
  SetSink(std::move(previous_));
}

}  // namespace Velmora::Platform::Analytics
