// The game's command line. Parsing never touches the store or the screen: a bad
// argument is reported before anything is opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Velmora::App {

struct Options {
  std::optional<std::string> dataDir;
  bool reset = false;
  bool skipTutorial = false;
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::optional<double> fixedDt;  // default 1/60 s in headless runs
  std::optional<std::string> script;
  std::optional<std::string> screenshot;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowSizeGiven = false;
  bool showVersion = false;
  bool showHelp = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the arguments are good
  bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace Velmora::App
