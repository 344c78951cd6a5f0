// Developer log: diagnostics for whoever runs the game, one line per call.
//
// Lines go to stderr unless a sink is installed. Tests install a sink (or a
// ScopedCapture) to check what was reported.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Platform::Log {

using Sink = std::function<void(std::string_view line)>;

// Writes one line. Safe from any thread; a sink must not call Write itself.
void Write(std::string_view line);

// Installs `sink` (an empty one restores stderr) and returns the previous sink.
Sink SetSink(Sink sink);

// Records every line written during its lifetime instead of printing it, then
// puts the previous sink back. Captures nest.
class ScopedCapture {
 public:
  ScopedCapture();
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  // Number of recorded lines containing `fragment`.
  int Count(std::string_view fragment) const;

 private:
  std::vector<std::string> lines_;
  Sink previous_;
};

}  // namespace Velmora::Platform::Log
