// Any command line (arguments split at NUL bytes): parsing never crashes, and options it
// accepts are ones a run can use: a clock that advances, a window that can open, no flag
// taken as a value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "CommandLineFuzz: %s\n", what);
  std::abort();
}

bool IsFlag(const std::string& text) { return text.rfind("--", 0) == 0 || text == "-h"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  if (size == 0) args.clear();

  const Velmora::App::ParseResult result = Velmora::App::ParseCommandLine(args);
  if (!result.ok()) return 0;
  const Velmora::App::Options& o = result.options;
  if (o.seconds) Check(std::isfinite(*o.seconds) && *o.seconds > 0 && *o.seconds <= 1e9, "seconds");
  if (o.frames) Check(*o.frames > 0, "frames");
  if (o.fixedDt) Check(*o.fixedDt >= 1e-4 && *o.fixedDt <= 1.0, "fixed frame time");
  Check(!(o.seconds && o.frames), "both seconds and frames");
  Check(o.windowWidth >= 64 && o.windowWidth <= 8192 && o.windowHeight >= 64 &&
            o.windowHeight <= 8192,
        "window size");
  Check(!(o.headless && (o.screenshot || o.windowSizeGiven)), "a window option in a headless run");
  for (const auto* value : {&o.dataDir, &o.script, &o.screenshot}) {
    if (*value) Check(!value->value().empty(), "an empty file or folder");
  }
  // Accepted arguments are options or values; a value written apart is never a flag.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.find('=') != std::string::npos && IsFlag(arg)) continue;
    if (!IsFlag(arg)) Check(i > 0 && IsFlag(args[i - 1]), "a stray word accepted");
  }
  return 0;
}
