/*
 * Turns the program's arguments into an Options value, or into an error text for the first problem
 * met. One loop splits off an inline value, refuses repeats, then matches the name against a table
 * of switches or a chain of options that take values. Helper functions convert the text strictly
 * and the loop checks most ranges itself. Rules about pairs of options run after the loop, so the
 * order of the arguments does not matter to them.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <set>
#include <string_view>

namespace Velmora::App {

namespace {

// The whole text must be a number: from_chars skips no leading spaces, and the end check refuses
// leftovers such as "10s". It does accept "inf" and "nan", which is why the finite check is
// needed.
bool ParseDouble(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A number too large for long long sets ec and is refused, as are empty text and a fraction such
// as "1.5".
bool ParseInt(std::string_view text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first 'x', so "540x960x2" fails when "960x2" is read as a number. The range is
// checked before the casts to int, and w and h are written only on success, so a refused size
// leaves the defaults in place.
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

// A headless run adds the frame time to its clock as a float: below this the step rounds
// away and the run never ends; above the maximum one frame skips whole game phases.
constexpr double kMinFixedDt = 1e-4;
constexpr double kMaxFixedDt = 1.0;
// Far beyond any run, and low enough that the game clock (a double) still advances by the
// smallest frame time.
constexpr double kMaxSeconds = 1e9;

// "--data-dir --headless" means a forgotten value, not a folder named "--headless".
bool LooksLikeFlag(std::string_view value) {
  // A single dash does not count: in "--seconds -5" the -5 is taken as the value and then refused
  // by the range check.
  return value.starts_with("--") || value == "-h";
}

}  // namespace

// The limits are written out here and again in the error messages; a change to the constants above
// must be made in those texts too.
std::string UsageText() {
  return "Usage: velmora [options]\n"
         "  --data-dir DIR       keep the saved game in DIR (default: the player's data folder)\n"
         "  --reset              start a new game: delete every saved value first\n"
         "  --skip-tutorial      mark the first-time tutorial as done\n"
         "  --headless           run without a window at a fixed frame time, as fast as possible\n"
         "  --seconds S          stop after S seconds of game time (up to 1e9)\n"
         "  --frames N           stop after N frames\n"
         "  --fixed-dt SECONDS   frame time of a headless run, 0.0001 to 1 (default 0.016667)\n"
         "  --script FILE        play the touches listed in FILE\n"
         "  --screenshot FILE    save the last frame as a PNG (needs a window; works with\n"
         "                       SDL_VIDEODRIVER=offscreen)\n"
         "  --window WxH         window size in pixels (default 540x960)\n"
         "  --version            print the version and exit\n"
         "  --help               print this text and exit\n"
         "Each option may be given once; a value may follow '=' (--data-dir=DIR).\n";
}

namespace {

// The options that take no value and switch one setting on.
struct Switch {
  std::string_view flag;
  // A pointer to member, so one line of parsing code can set whichever bool the matching row
  // names.
  bool Options::*setting;
};
constexpr Switch kSwitches[] = {
    {"--help", &Options::showHelp},     {"--version", &Options::showVersion},
    {"--reset", &Options::reset},       {"--skip-tutorial", &Options::skipTutorial},
    {"--headless", &Options::headless},
};

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // Returns a copy of the result, which still holds the options read before the error; callers
  // have to check ok() first.
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };

  std::set<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b".
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // Renamed before the check for repeats, so "-h --help" counts as the same option twice.
    if (arg == "-h") arg = "--help";
    // Letting the last of two values win would hide a typo in a long command line.
    if (arg.rfind("--", 0) == 0 && !seen.insert(arg).second) {
      return fail(arg + " is given more than once");
    }
    // A value written with '=' is taken as it stands ("--data-dir=--odd" names a folder).
    auto takesValue = [&](std::string& value) -> bool {
      // "--data-dir=" yields an empty value and still returns true, so options that need text test
      // for empty themselves.
      if (inlineValue) {
        value = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size() || LooksLikeFlag(args[i + 1])) return false;
      // Moves the loop's own index on, so the value is not read again as an option.
      value = args[++i];
      return true;
    };
    auto noValue = [&]() { return !inlineValue.has_value(); };
    // The message for a missing value; names the flag that stood where the value belongs.
    auto needs = [&](const std::string& message) {
      if (!inlineValue && i + 1 < args.size() && LooksLikeFlag(args[i + 1])) {
        return fail(message + ", not the option '" + args[i + 1] + "'");
      }
      return fail(message);
    };
    std::string value;

    const auto on = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                 [&arg](const Switch& s) { return s.flag == arg; });
    if (on != std::end(kSwitches)) {
      if (!noValue()) return fail(arg + " takes no value");
      o.*(on->setting) = true;
    } else if (arg == "--data-dir") {
      if (!takesValue(value) || value.empty()) return needs("--data-dir needs a folder");
      o.dataDir = value;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!takesValue(value)) return needs("--seconds needs a number of seconds");
      if (!ParseDouble(value, s) || s <= 0 || s > kMaxSeconds)
        return fail("--seconds: '" + value + "' is not a number of seconds above 0 and up to 1e9");
      o.seconds = s;
    } else if (arg == "--frames") {
      long long n = 0;
      if (!takesValue(value)) return needs("--frames needs a number of frames");
      if (!ParseInt(value, n) || n <= 0)
        return fail("--frames: '" + value + "' is not a positive whole number");
      o.frames = n;
    } else if (arg == "--fixed-dt") {
      double dt = 0;
      if (!takesValue(value)) return needs("--fixed-dt needs a frame time in seconds");
      if (!ParseDouble(value, dt) || !(dt >= kMinFixedDt) || dt > kMaxFixedDt)
        return fail("--fixed-dt: '" + value + "' is not a frame time from 0.0001 to 1 second");
      o.fixedDt = dt;
    } else if (arg == "--script") {
      if (!takesValue(value) || value.empty()) return needs("--script needs a file");
      o.script = value;
    } else if (arg == "--screenshot") {
      if (!takesValue(value) || value.empty()) return needs("--screenshot needs a file");
      o.screenshot = value;
    } else if (arg == "--window") {
      if (!takesValue(value)) return needs("--window needs a size such as 540x960");
      if (!ParseWindowSize(value, o.windowWidth, o.windowHeight))
        return fail("--window: '" + value + "' is not a size such as 540x960 (64 to 8192)");
      // Needed because an explicit 540x960 equals the defaults and could not be told apart from no
      // --window at all.
      o.windowSizeGiven = true;
    } else {
      return fail("unknown argument '" + args[i] + "' (try --help)");
    }
  }

  // Both are optionals, so this tests whether they were given, not their values.
  if (o.seconds && o.frames) return fail("--seconds and --frames cannot be used together");
  if (o.headless && o.screenshot)
    return fail("--screenshot needs a window; drop --headless (SDL_VIDEODRIVER=offscreen "
                "renders without a display)");
  if (o.headless && o.windowSizeGiven) return fail("--window has no effect with --headless");
  return result;
}

}  // namespace Velmora::App
