/*
 * Turns the text of a touch script into timed commands, or into a single error that names the file
 * and line. ParseScript cuts the text into lines and Tokens cuts a line into words; the third word
 * picks a LineReader method, which reads the rest into a ScriptCommand. Reading stops at the first
 * problem, and a failed result holds no commands. Words are views into the caller's text, so
 * whatever a command keeps is copied into a string or a number.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace Velmora::App {

namespace {

constexpr double kMaxSeconds = 3600;  // longest drag or pinch
// Pinch's error message spells this limit out, as Drag's does kMaxSeconds; change number and text
// together.
constexpr double kMaxPinchScale = 10;
constexpr double kMaxWheelSteps = 1000;

// Splits a line at blanks. '\r' counts as blank, so a file with Windows line ends reads the same.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    // Tested only where a word begins: "shot#1.png" stays one word, while "quit #end" leaves just
    // "quit".
    if (i >= line.size() || line[i] == '#') break;
    size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// Reads a number only if the whole word is one: "0.6s" stops at the 's' and gives nullopt.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also accepts "inf" and "nan"; the isfinite test keeps them out of times and
  // coordinates.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Whole numbers from 0 up; "5.0" is refused because reading stops at the point.
std::optional<int> Id(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  return value;
}

std::optional<OrganOfBody> Region(std::string_view name) {
  for (OrganOfBody organ : kControllerOrder) {
    if (OrganName(organ) == name) return organ;
  }
  return std::nullopt;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reads one line's tokens from the command word on; `error` is set on the first problem.
class LineReader {
 public:
  // Keeps a reference to the tokens, so the vector must outlive the reader.
  LineReader(const std::vector<std::string_view>& tokens, size_t next)
      : tokens_(tokens), next_(next) {}

  bool done() const { return next_ >= tokens_.size(); }
  std::string_view Peek() const { return done() ? std::string_view{} : tokens_[next_]; }
  // At the end of the line this gives an empty view and leaves next_ alone, so next_ never passes
  // the token count.
  std::string_view Take() { return done() ? std::string_view{} : tokens_[next_++]; }
  // Returns false so that callers can fail and return in one statement; the first message wins.
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  bool NothingMore() { return done() || Fail("unexpected " + Quoted(Peek())); }

  // `what` is the complete message for a missing word, not a field name. The default limit keeps
  // the value well inside a float's range, so the cast cannot overflow.
  bool Float(const std::string& what, float& out, double limit = 1e30) {
    if (done()) return Fail(what);
    std::string_view text = Take();
    auto value = Number(text);
    if (!value || std::abs(*value) > limit) return Fail(Quoted(text) + " is not a number");
    out = static_cast<float>(*value);
    return true;
  }

  bool RegionName(OrganOfBody& out) {
    std::string_view name = Take();
    auto organ = Region(name);
    if (!organ) {
      return Fail("unknown region " + Quoted(name) +
                  " (Head, Torso, LeftHand, RightHand, LeftLeg or RightLeg)");
    }
    out = *organ;
    return true;
  }

  // Reads a target's kind and then exactly the words that kind needs, leaving next_ at the
  // following word. Drag relies on this to read targets one after another.
  bool Target(ScriptTarget& target) {
    std::string_view kind = Take();
    if (kind == "node" || kind == "part") {
      target.kind = kind == "node" ? ScriptTarget::Kind::Node : ScriptTarget::Kind::Part;
      // The unsigned subtraction cannot wrap: next_ starts at 3 on a line of at least three words,
      // and Take stops at the end.
      if (tokens_.size() - next_ < 2) return Fail(std::string(kind) + " needs a region and an id");
      if (!RegionName(target.region)) return false;
      std::string_view idText = Take();
      auto id = Id(idText);
      if (!id) return Fail(Quoted(idText) + " is not an id");
      target.id = *id;
      return true;
    }
    if (kind == "region") {
      target.kind = ScriptTarget::Kind::Region;
      if (done()) return Fail("region needs a region name");
      return RegionName(target.region);
    }
    if (kind == "ui") {
      target.kind = ScriptTarget::Kind::Ui;
      if (done()) return Fail("ui needs a path");
      target.path = std::string(Take());
      return true;
    }
    if (kind == "point" || kind == "screen") {
      target.kind = kind == "point" ? ScriptTarget::Kind::Point : ScriptTarget::Kind::Screen;
      // Shared by both coordinates, so "point 5" gets the same message as "point".
      const std::string needs = std::string(kind) + " needs X and Y";
      return Float(needs, target.point.x) && Float(needs, target.point.y);
    }
    return Fail("unknown target " + Quoted(kind) + " (node, part, region, ui, point or screen)");
  }

  bool Tap(ScriptCommand& c) {
    if (done()) return Fail("tap needs a target");
    c.targets.emplace_back();
    return Target(c.targets.back()) && NothingMore();
  }

  // Reads targets until the line ends or "over" stands where a target's kind would. "drag node
  // Head 5 node Head 7 over 0.6" gives two targets and 0.6 seconds.
  bool Drag(ScriptCommand& c) {
    c.duration = kDefaultDragSeconds;
    while (!done()) {
      if (Peek() == "over") {
        Take();
        if (done()) return Fail("over needs a duration in seconds");
        std::string_view text = Take();
        auto seconds = Number(text);
        if (!seconds || *seconds <= 0 || *seconds > kMaxSeconds) {
          return Fail(Quoted(text) + " is not a duration in seconds (above 0, up to 3600)");
        }
        c.duration = *seconds;
        // The duration must close the line; a target after it is refused.
        if (!NothingMore()) return false;
        break;
      }
      c.targets.emplace_back();
      if (!Target(c.targets.back())) return false;
    }
    // Checked after the loop, so a single target is refused with or without "over".
    if (c.targets.size() < 2) return Fail("drag needs at least two targets");
    return true;
  }

  bool Pinch(ScriptCommand& c) {
    c.duration = kPinchSeconds;
    if (done()) return Fail("pinch needs a scale");
    std::string_view text = Take();
    auto scale = Number(text);
    // The scale is kept as a float: one too small for a float would be a pinch to nothing.
    const float amount = scale ? static_cast<float>(*scale) : 0.0f;
    // 1e-50 is above 0 as a double but becomes 0.0f, so the lower bound is tested on the float.
    if (!scale || !(amount > 0) || *scale > kMaxPinchScale) {
      return Fail(Quoted(text) + " is not a pinch scale (above 0, up to 10)");
    }
    c.amount = amount;
    return NothingMore();
  }

  // The limit applies to the size, so steps may be negative, down to -1000.
  bool Wheel(ScriptCommand& c) {
    return Float("wheel needs a number of steps", c.amount, kMaxWheelSteps) && NothingMore();
  }

  bool Screenshot(ScriptCommand& c) {
    if (done()) return Fail("screenshot needs a file");
    c.file = std::string(Take());
    return NothingMore();
  }

  std::string error;

 private:
  const std::vector<std::string_view>& tokens_;
  size_t next_;
};

// Ties a command word to its verb and to the reader of its arguments; `read` is null for a word
// that takes none.
struct Verb {
  std::string_view word;
  ScriptVerb verb;
  bool (LineReader::*read)(ScriptCommand&);
};

bool NoArguments(LineReader& r, ScriptCommand&) { return r.NothingMore(); }

}  // namespace

std::string ScriptTarget::Describe() const {
  auto number = [](float v) {
    // to_string writes six decimals. "0.500000" is cut to "0.5"; "100.000000" is cut to "100." and
    // then loses the point, so the zeros before the point stay.
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  switch (kind) {
    case Kind::Node: return "node " + std::string(OrganName(region)) + " " + std::to_string(id);
    case Kind::Part: return "part " + std::string(OrganName(region)) + " " + std::to_string(id);
    case Kind::Region: return "region " + std::string(OrganName(region));
    case Kind::Ui: return "ui " + path;
    case Kind::Point: return "point " + number(point.x) + " " + number(point.y);
    case Kind::Screen: return "screen " + number(point.x) + " " + number(point.y);
  }
  return "";
}

bool Script::HasScreenshot() const {
  for (const ScriptCommand& c : commands) {
    if (c.verb == ScriptVerb::Screenshot) return true;
  }
  return false;
}

// Checks run from left to right along a line, so the error names the leftmost problem the checks
// meet.
ScriptParseResult ParseScript(std::string_view text, const std::string& fileName) {
  ScriptParseResult result;
  result.script.fileName = fileName;
  std::string_view previousTime;
  double previous = 0;
  int lineNumber = 0;
  size_t start = 0;
  // `<=` also visits the empty piece after a final newline, which is skipped as blank. `start`
  // then moves past the size and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;

    // Drops the commands read so far, so a caller cannot run the first half of a bad script.
    auto fail = [&](const std::string& what) {
      result.error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
      result.script.commands.clear();
      return result;
    };
    std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty()) continue;
    if (tokens[0] != "at") return fail("a command line starts with \"at TIME\"");
    if (tokens.size() < 2) return fail("\"at\" needs a time");
    auto time = Number(tokens[1]);
    if (!time || *time < 0) return fail(Quoted(tokens[1]) + " is not a time in seconds");
    // Equal times are allowed and keep their order in the file. The first command cannot fail
    // here, since `previous` starts at 0 and negative times are already refused.
    if (*time < previous) {
      return fail("time " + std::string(tokens[1]) + " goes back before " +
                  std::string(previousTime));
    }
    if (tokens.size() < 3) return fail("no command after the time");

    static constexpr Verb kVerbs[] = {
        {"tap", ScriptVerb::Tap, &LineReader::Tap},
        {"drag", ScriptVerb::Drag, &LineReader::Drag},
        {"pinch", ScriptVerb::Pinch, &LineReader::Pinch},
        {"wheel", ScriptVerb::Wheel, &LineReader::Wheel},
        {"screenshot", ScriptVerb::Screenshot, &LineReader::Screenshot},
        {"quit", ScriptVerb::Quit, nullptr},
    };
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs) {
      if (v.word == tokens[2]) verb = &v;
    }
    if (!verb) {
      return fail("unknown command " + Quoted(tokens[2]) +
                  " (tap, drag, pinch, wheel, screenshot or quit)");
    }
    ScriptCommand command;
    command.time = *time;
    command.line = lineNumber;
    command.verb = verb->verb;
    // Index 3 is the first word after "at", the time and the command word.
    LineReader reader(tokens, 3);
    bool good = verb->read ? (reader.*(verb->read))(command) : NoArguments(reader, command);
    if (!good) return fail(reader.error);
    result.script.commands.push_back(std::move(command));
    previous = *time;
    previousTime = tokens[1];
  }
  return result;
}

}  // namespace Velmora::App
