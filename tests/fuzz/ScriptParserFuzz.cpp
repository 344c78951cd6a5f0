// Any text given to the touch-script parser: it never crashes, a refusal names the file
// and line and keeps no command, and an accepted script, written back out, reads as the
// same commands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Script.h"

namespace {

using Velmora::App::ParseScript;
using Velmora::App::Script;
using Velmora::App::ScriptCommand;
using Velmora::App::ScriptTarget;
using Velmora::App::ScriptVerb;

// Parses the input as a touch script, checks the rules an accepted script must keep, then turns
// its commands back into text and parses that. The two command lists must match in number, order
// and content, so a value the parser accepts but cannot read back the same ends in an abort. A
// refused script stops early, once its error and its empty command list have been checked.
void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "ScriptParserFuzz: %s\n", what);
  std::abort();
}

// Seventeen significant digits bring any finite double back unchanged, so Same can compare with
// plain equality; 0.1 becomes 0.10000000000000001. The longest such text, about 24 characters,
// fits the buffer.
std::string Exact(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// Points are written through Exact, because a rounded coordinate would read back as a different
// target.
std::string Target(const ScriptTarget& t) {
  switch (t.kind) {
    case ScriptTarget::Kind::Ui: return "ui " + t.path;
    case ScriptTarget::Kind::Point: return "point " + Exact(t.point.x) + " " + Exact(t.point.y);
    case ScriptTarget::Kind::Screen: return "screen " + Exact(t.point.x) + " " + Exact(t.point.y);
    default: return t.Describe();  // node and part: words and whole numbers
  }
}

// Writes one command per line, such as "at 0.5 wheel 2". Blank lines or notes in the input are not
// carried over, so line numbers may change.
std::string Written(const Script& script) {
  std::string text;
  for (const ScriptCommand& c : script.commands) {
    text += "at " + Exact(c.time) + " ";
    switch (c.verb) {
      case ScriptVerb::Tap: text += "tap " + Target(c.targets.at(0)); break;
      case ScriptVerb::Drag:
        text += "drag";
        for (const ScriptTarget& t : c.targets) text += " " + Target(t);
        text += " over " + Exact(c.duration);
        break;
      case ScriptVerb::Pinch: text += "pinch " + Exact(c.amount); break;
      case ScriptVerb::Wheel: text += "wheel " + Exact(c.amount); break;
      case ScriptVerb::Screenshot: text += "screenshot " + c.file; break;
      case ScriptVerb::Quit: text += "quit"; break;
    }
    text += "\n";
  }
  return text;
}

bool Same(const ScriptTarget& a, const ScriptTarget& b) {
  return a.kind == b.kind && a.region == b.region && a.id == b.id && a.path == b.path &&
         a.point == b.point;
}

// Leaves out the line number, which Written does not preserve. A NaN in time, duration or amount
// counts as a difference, since NaN is unequal even to itself.
bool Same(const ScriptCommand& a, const ScriptCommand& b) {
  if (a.time != b.time || a.verb != b.verb || a.duration != b.duration || a.amount != b.amount ||
      a.file != b.file || a.targets.size() != b.targets.size()) {
    return false;
  }
  for (size_t i = 0; i < a.targets.size(); ++i) {
    if (!Same(a.targets[i], b.targets[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = ParseScript(text, "fuzz.txt");
  if (!parsed.ok()) {
    Check(parsed.error.rfind("fuzz.txt:", 0) == 0, "an error that does not name the file");
    Check(parsed.error.find('\n') == std::string::npos, "an error of more than one line");
    Check(parsed.script.commands.empty(), "commands kept from a refused script");
    return 0;
  }
  double previous = 0;
  int previousLine = 0;
  for (const ScriptCommand& c : parsed.script.commands) {
    // Starting from 0, this also rules out a negative or NaN first time. Equal times are allowed,
    // while line numbers must strictly rise, so no two commands share a line.
    Check(c.time >= previous, "time went back");
    Check(c.line > previousLine, "line numbers out of order");
    Check(c.verb != ScriptVerb::Tap || c.targets.size() == 1, "a tap without one target");
    Check(c.verb != ScriptVerb::Drag || c.targets.size() >= 2, "a drag with fewer than two targets");
    Check(c.verb != ScriptVerb::Drag || c.duration > 0, "a drag without a duration");
    previous = c.time;
    previousLine = c.line;
  }
  auto again = ParseScript(Written(parsed.script), "again.txt");
  Check(again.ok(), "a written-back script is refused");
  // The loop below runs to the new count but indexes both lists, so the counts must agree first.
  Check(again.script.commands.size() == parsed.script.commands.size(), "written back: a count differs");
  for (size_t i = 0; i < again.script.commands.size(); ++i) {
    Check(Same(again.script.commands[i], parsed.script.commands[i]), "written back: a command differs");
  }
  return 0;
}
