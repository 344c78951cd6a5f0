#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Velmora::App {

namespace {

bool ParseDouble(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(std::string_view text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseWindowSize(std::string_view text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  long long lw = 0, lh = 0;
  if (!ParseInt(text.substr(0, x), lw) || !ParseInt(text.substr(x + 1), lh)) return false;
  if (lw < 64 || lh < 64 || lw > 8192 || lh > 8192) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

}  // namespace

std::string UsageText() {
  return "Usage: velmora [options]\n"
         "  --data-dir DIR       keep the saved game in DIR (default: the player's data folder)\n"
         "  --reset              start a new game: delete every saved value first\n"
         "  --skip-tutorial      mark the first-time tutorial as done\n"
         "  --headless           run without a window at a fixed frame time, as fast as possible\n"
         "  --seconds S          stop after S seconds of game time\n"
         "  --frames N           stop after N frames\n"
         "  --fixed-dt SECONDS   frame time of a headless run (default 0.016667)\n"
         "  --script FILE        play the touches listed in FILE\n"
         "  --screenshot FILE    save the last frame as a PNG (needs a window; works with\n"
         "                       SDL_VIDEODRIVER=offscreen)\n"
         "  --window WxH         window size in pixels (default 540x960)\n"
         "  --version            print the version and exit\n"
         "  --help               print this text and exit\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    auto takesValue = [&](std::string& value) -> bool {
      if (inlineValue) {
        value = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    auto noValue = [&]() { return !inlineValue.has_value(); };
    std::string value;

    if (arg == "--help" || arg == "-h") {
      if (!noValue()) return fail("--help takes no value");
      o.showHelp = true;
    } else if (arg == "--version") {
      if (!noValue()) return fail("--version takes no value");
      o.showVersion = true;
    } else if (arg == "--reset") {
      if (!noValue()) return fail("--reset takes no value");
      o.reset = true;
    } else if (arg == "--skip-tutorial") {
      if (!noValue()) return fail("--skip-tutorial takes no value");
      o.skipTutorial = true;
    } else if (arg == "--headless") {
      if (!noValue()) return fail("--headless takes no value");
      o.headless = true;
    } else if (arg == "--data-dir") {
      if (!takesValue(value) || value.empty()) return fail("--data-dir needs a folder");
      o.dataDir = value;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!takesValue(value)) return fail("--seconds needs a number of seconds");
      if (!ParseDouble(value, s) || s <= 0)
        return fail("--seconds: '" + value + "' is not a positive number of seconds");
      o.seconds = s;
    } else if (arg == "--frames") {
      long long n = 0;
      if (!takesValue(value)) return fail("--frames needs a number of frames");
      if (!ParseInt(value, n) || n <= 0)
        return fail("--frames: '" + value + "' is not a positive whole number");
      o.frames = n;
    } else if (arg == "--fixed-dt") {
      double dt = 0;
      if (!takesValue(value)) return fail("--fixed-dt needs a frame time in seconds");
      if (!ParseDouble(value, dt) || dt <= 0 || dt > 10)
        return fail("--fixed-dt: '" + value + "' is not a frame time between 0 and 10 seconds");
      o.fixedDt = dt;
    } else if (arg == "--script") {
      if (!takesValue(value) || value.empty()) return fail("--script needs a file");
      o.script = value;
    } else if (arg == "--screenshot") {
      if (!takesValue(value) || value.empty()) return fail("--screenshot needs a file");
      o.screenshot = value;
    } else if (arg == "--window") {
      if (!takesValue(value)) return fail("--window needs a size such as 540x960");
      if (!ParseWindowSize(value, o.windowWidth, o.windowHeight))
        return fail("--window: '" + value + "' is not a size such as 540x960 (64 to 8192)");
      o.windowSizeGiven = true;
    } else {
      return fail("unknown argument '" + args[i] + "' (try --help)");
    }
  }

  if (o.seconds && o.frames) return fail("--seconds and --frames cannot be used together");
  if (o.headless && o.screenshot)
    return fail("--screenshot needs a window; drop --headless (SDL_VIDEODRIVER=offscreen "
                "renders without a display)");
  if (o.headless && o.windowSizeGiven) return fail("--window has no effect with --headless");
  return result;
}

}  // namespace Velmora::App
