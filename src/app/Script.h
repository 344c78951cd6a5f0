// A touch script (--script FILE): one command a line, each at a game time.
//
//   at 3.0 tap node Head 5
//   at 4 drag node Head 5 node Head 7 [node Head 9 ...] [over 0.6]
//   at 6 tap ui BottomHUD/SpeedButtonRoot/Button
//   at 7 pinch 0.8
//   at 9 wheel 1
//   at 10 screenshot shot.png
//   at 12 quit
//
// Targets: node REGION ID, part REGION ID, region REGION (the centre of a locked region's
// unlock display), ui PATH (under the canvas), point X Y (world), screen X Y (pixels from
// the bottom-left). `#` starts a comment; blank lines are allowed.
// Times never go back. Parsing checks the whole file before the game starts, so a bad line
// is refused before anything is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/OrganOfBody.h"
#include "platform/Math.h"

namespace Velmora::App {

struct ScriptTarget {
  enum class Kind { Node, Part, Region, Ui, Point, Screen };
  Kind kind = Kind::Screen;
  OrganOfBody region = OrganOfBody::None;  // node, part, region
  int id = 0;                              // node, part
  std::string path;                        // ui
  Platform::Vec2 point;                    // point (world), screen (pixels)

  // As written in a script: "node Head 5".
  std::string Describe() const;
};

enum class ScriptVerb { Tap, Drag, Pinch, Wheel, Screenshot, Quit };

struct ScriptCommand {
  double time = 0;  // game seconds from the start of the run
  int line = 0;     // 1-based line in the file
  ScriptVerb verb = ScriptVerb::Quit;
  std::vector<ScriptTarget> targets;  // tap: one; drag: two or more
  double duration = 0;                // drag, pinch: seconds
  float amount = 0;                   // pinch: distance scale; wheel: steps
  std::string file;                   // screenshot
};

inline constexpr double kDefaultDragSeconds = 0.5;
inline constexpr double kPinchSeconds = 0.3;

struct Script {
  std::string fileName;
  std::vector<ScriptCommand> commands;
  bool HasScreenshot() const;
};

struct ScriptParseResult {
  Script script;
  std::string error;  // "FILE:LINE: what is wrong"; empty when the script is good
  bool ok() const { return error.empty(); }
};

ScriptParseResult ParseScript(std::string_view text, const std::string& fileName);

}  // namespace Velmora::App
