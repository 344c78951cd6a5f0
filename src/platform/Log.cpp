/*
 * Hands each line to the installed sink, or to stderr when the sink is empty, under one mutex
 * shared by writing and swapping.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Velmora::Platform::Log {
namespace {

// The store may flush from the system's event thread, so the sink is guarded.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

}  // namespace

void Write(std::string_view line) {
  // Held while the sink runs, so lines never interleave and SetSink waits for a running sink to
  // return.
  std::lock_guard lock(SinkMutex());
  if (const Sink& sink = CurrentSink()) {
    sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

Sink SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  return std::exchange(CurrentSink(), std::move(sink));
}

// The sink captures this, and lines_ is declared before previous_, so the vector exists before a
// line can arrive.
ScopedCapture::ScopedCapture()
    : previous_(SetSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

ScopedCapture::~ScopedCapture() {
  SetSink(std::move(previous_));
}

int ScopedCapture::Count(std::string_view fragment) const {
  int count = 0;
  for (const std::string& line : lines_) {
    if (line.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace Velmora::Platform::Log
