// The touch script: its parser, and the events its player puts into each frame.
#include "app/Script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "app/ScriptTargets.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace Velmora::App {
namespace {

// Formats with %g, which drops trailing zeros, so 3.0 comes back as "3" and 0.50 as "0.5". It
// keeps six significant digits, and the longest text it can give for a double fits well inside the
// 32 bytes.
std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// A parsed command written back in the script's own words, with its defaults spelled out.
std::string Written(const ScriptCommand& c) {
  std::string out = "at " + Number(c.time) + " ";
  switch (c.verb) {
    case ScriptVerb::Tap: out += "tap"; break;
    case ScriptVerb::Drag: out += "drag"; break;
    case ScriptVerb::Pinch: out += "pinch " + Number(c.amount); break;
    case ScriptVerb::Wheel: out += "wheel " + Number(c.amount); break;
    case ScriptVerb::Screenshot: out += "screenshot " + c.file; break;
    case ScriptVerb::Quit: out += "quit"; break;
  }
  for (const ScriptTarget& t : c.targets) out += " " + t.Describe();
  // Only these two verbs last for a while. Writing the duration out even when the script left it
  // off is what lets the table below pin the defaults: a drag without "over" reads back as "over
  // 0.5", a pinch as "over 0.3".
  if (c.verb == ScriptVerb::Drag || c.verb == ScriptVerb::Pinch) out += " over " + Number(c.duration);
  return out;
}

// Each line is parsed and written back through Written, so one string comparison covers time,
// verb, amount, targets and duration together. The odd rows hold the parser to ignoring leading
// blanks, tabs, a trailing comment and the carriage return of a Windows line ending.
TEST(ScriptParser, ReadsEveryCommandAndTarget) {
  struct Case {
    const char* line;
    const char* read;
  };
  const Case cases[] = {
      {"at 3.0 tap node Head 5", "at 3 tap node Head 5"},
      {"  at 1\ttap   part RightLeg 12   # the knee", "at 1 tap part RightLeg 12"},
      {"at 5 tap region Torso", "at 5 tap region Torso"},
      {"at 6 tap ui BottomHUD/speedButton", "at 6 tap ui BottomHUD/speedButton"},
      {"at 0 tap point -1.5 2", "at 0 tap point -1.5 2"},
      {"at 0 tap screen 270 480\r", "at 0 tap screen 270 480"},
      {"at 4 drag node Head 5 node Head 7", "at 4 drag node Head 5 node Head 7 over 0.5"},
      {"at 4 drag node Torso 1 screen 5 5 part LeftHand 2 over 0.6",
       "at 4 drag node Torso 1 screen 5 5 part LeftHand 2 over 0.6"},
      {"at 7 pinch 0.8", "at 7 pinch 0.8 over 0.3"},
      {"at 9 wheel -1", "at 9 wheel -1"},
      {"at 10 screenshot shot.png", "at 10 screenshot shot.png"},
      {"at 12 quit", "at 12 quit"},
  };
  for (const Case& c : cases) {
    ScriptParseResult r = ParseScript(c.line, "s.txt");
    ASSERT_TRUE(r.ok()) << c.line << ": " << r.error;
    // Fatal on purpose: the next line indexes commands[0], which would be out of range for an
    // empty list.
    ASSERT_EQ(r.script.commands.size(), 1u) << c.line;
    EXPECT_EQ(Written(r.script.commands[0]), c.read);
  }
}

TEST(ScriptParser, KeepsLineNumbersAcrossCommentsAndBlankLines) {
  ScriptParseResult r = ParseScript("# opening\n\nat 1 wheel 1\n   \nat 1 quit\n", "s.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.script.commands.size(), 2u);
  EXPECT_EQ(r.script.commands[0].line, 3);
  EXPECT_EQ(r.script.commands[1].line, 5);
  EXPECT_FALSE(r.script.HasScreenshot());
  EXPECT_TRUE(ParseScript("at 1 screenshot a.png", "s").script.HasScreenshot());
  EXPECT_TRUE(ParseScript("", "s").ok());
}

// Messages are compared whole, so rewording one in the parser means changing it here as well.
// Bounds are tried from outside: a duration of 0, pinch scales of 0 and 11, a wheel of 1001 steps,
// and 1e40, which is finite as a double but larger than a float can hold.
TEST(ScriptParser, RefusesABadLineWithFileLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"tap node Head 5", "f.txt:1: a command line starts with \"at TIME\""},
      {"at", "f.txt:1: \"at\" needs a time"},
      {"at soon tap screen 1 1", "f.txt:1: 'soon' is not a time in seconds"},
      {"at -1 quit", "f.txt:1: '-1' is not a time in seconds"},
      {"at nan quit", "f.txt:1: 'nan' is not a time in seconds"},
      {"at 3", "f.txt:1: no command after the time"},
      {"at 3 jump", "f.txt:1: unknown command 'jump' (tap, drag, pinch, wheel, screenshot or quit)"},
      {"at 1 quit\n# fine\nat 0.5 quit", "f.txt:3: time 0.5 goes back before 1"},
      {"at 1 tap", "f.txt:1: tap needs a target"},
      {"at 1 tap nod Head 5",
       "f.txt:1: unknown target 'nod' (node, part, region, ui, point or screen)"},
      {"at 1 tap node Hed 5",
       "f.txt:1: unknown region 'Hed' (Head, Torso, LeftHand, RightHand, LeftLeg or RightLeg)"},
      {"at 1 tap node None 5",
       "f.txt:1: unknown region 'None' (Head, Torso, LeftHand, RightHand, LeftLeg or RightLeg)"},
      {"at 1 tap node Head", "f.txt:1: node needs a region and an id"},
      {"at 1 tap region", "f.txt:1: region needs a region name"},
      {"at 1 tap region Torso 2", "f.txt:1: unexpected '2'"},
      {"at 1 drag region Tors node Head 1",
       "f.txt:1: unknown region 'Tors' (Head, Torso, LeftHand, RightHand, LeftLeg or RightLeg)"},
      {"at 1 tap part Head five", "f.txt:1: 'five' is not an id"},
      {"at 1 tap node Head -2", "f.txt:1: '-2' is not an id"},
      {"at 1 tap node Head 5 node Head 6", "f.txt:1: unexpected 'node'"},
      {"at 1 tap ui", "f.txt:1: ui needs a path"},
      {"at 1 tap point 1", "f.txt:1: point needs X and Y"},
      {"at 1 tap screen 1 y", "f.txt:1: 'y' is not a number"},
      {"at 1 tap screen 1 1e40", "f.txt:1: '1e40' is not a number"},
      {"at 1 drag node Head 5", "f.txt:1: drag needs at least two targets"},
      {"at 1 drag node Head 5 over 1", "f.txt:1: drag needs at least two targets"},
      {"at 1 drag node Head 5 node Head 6 over", "f.txt:1: over needs a duration in seconds"},
      {"at 1 drag node Head 5 node Head 6 over 0",
       "f.txt:1: '0' is not a duration in seconds (above 0, up to 3600)"},
      {"at 1 drag node Head 5 node Head 6 over 1 node Head 7", "f.txt:1: unexpected 'node'"},
      {"at 1 pinch", "f.txt:1: pinch needs a scale"},
      {"at 1 pinch 0", "f.txt:1: '0' is not a pinch scale (above 0, up to 10)"},
      {"at 1 pinch 11", "f.txt:1: '11' is not a pinch scale (above 0, up to 10)"},
      {"at 1 pinch 1e-60", "f.txt:1: '1e-60' is not a pinch scale (above 0, up to 10)"},
      {"at 1 pinch 0.5 0.5", "f.txt:1: unexpected '0.5'"},
      {"at 1 wheel", "f.txt:1: wheel needs a number of steps"},
      {"at 1 wheel 1001", "f.txt:1: '1001' is not a number"},
      {"at 1 screenshot", "f.txt:1: screenshot needs a file"},
      {"at 1 screenshot a.png b.png", "f.txt:1: unexpected 'b.png'"},
      {"at 1 quit now", "f.txt:1: unexpected 'now'"},
  };
  for (const Case& c : cases) {
    ScriptParseResult r = ParseScript(c.text, "f.txt");
    EXPECT_EQ(r.error, c.error) << c.text;
    // A failed parse hands back no commands at all. In the case where time 0.5 follows time 1, the
    // first line is a good quit command, yet it must not survive the error on the third.
    EXPECT_TRUE(r.script.commands.empty()) << c.text;
  }
}

// Answers targets from a table; anything else does not exist.
class FakeTargets : public ScriptTargets {
 public:
  // Keyed by the text Describe gives, such as "node Head 5". Plain screen points are looked up
  // here too, so a test that uses "screen 0 0" has to enter it, or the player is told that it does
  // not exist.
  std::map<std::string, Platform::Vec2> points;
  std::optional<Platform::Vec2> ScreenPointOf(const ScriptTarget& target,
                                              std::string& why) override {
    auto it = points.find(target.Describe());
    if (it == points.end()) {
      // The player puts this reason in brackets at the end of its own error, as the missing-target
      // test checks word for word.
      why = "not in the table";
      return std::nullopt;
    }
    return it->second;
  }
};

// Each frame's scripted events, written "Down 1 (10,20)" with finger 0 for the tap and
// drag finger and 1, 2 for the pinch fingers; "wheel N", "quit", "shot FILE".
class ScriptPlayerTest : public ::testing::Test {
 protected:
  // Screen size and input state are static and shared by all tests in the process. The size is
  // fixed because the pinch is placed around the screen's centre, here (200,400), and the input is
  // cleared so that no touch is left over from an earlier test.
  ScriptPlayerTest() {
    Platform::Screen::SetSize(400, 800);
    Platform::Input::Reset();
  }
  ~ScriptPlayerTest() override {
    // Puts the default size back, so tests that run later do not inherit 400 by 800.
    Platform::Screen::SetSize(Platform::Screen::kDefaultWidth, Platform::Screen::kDefaultHeight);
    Platform::Input::Reset();
  }

  // Runs `frames` frames of `dt` and lists each frame's events.
  std::vector<std::string> Play(const std::string& text, int frames, double dt) {
    ScriptParseResult parsed = ParseScript(text, "play.txt");
    // Not an ASSERT, because gtest's fatal checks return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    // Kept in the fixture rather than in a local, so a test can ask finished(), failed() or
    // error() after Play has returned.
    player = std::make_unique<ScriptPlayer>(parsed.script, targets);
    std::vector<std::string> out;
    double time = 0;
    // The clock advances before each step, so the first frame is at dt and not at 0. With dt 0.1,
    // a command at 0.3 falls in the third frame, and one at 0 already in the first.
    for (int i = 1; i <= frames; ++i) {
      Platform::FrameEvents events;
      time += dt;  // summed like the engine's clock
      player->Step(time, events);
      std::string line;
      for (const Platform::PointerEvent& e : events.pointers) {
        // Indexed by the numeric value of the action, so these words must stay in the order of the
        // enum.
        constexpr const char* kActions[] = {"Down", "Move", "Up", "Cancel"};
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s%s %lld (%g,%g)", line.empty() ? "" : " ",
                      kActions[static_cast<int>(e.action)],
                      static_cast<long long>(e.id - ScriptPlayer::kFingerId), e.position.x,
                      e.position.y);
        line += buffer;
      }
      // The inner brackets are needed: they make a std::string first. Without them two character
      // pointers would be added, which does not compile.
      if (events.wheel != 0) line += (line.empty() ? "" : " ") + ("wheel " + Number(events.wheel));
      if (events.quitRequested) line += line.empty() ? "quit" : " quit";
      for (const std::string& file : player->TakeScreenshots()) {
        line += (line.empty() ? "shot " : " shot ") + file;
      }
      // Quiet frames are stored as empty strings, so the position in the list gives the frame:
      // entry 0 is frame 1.
      out.push_back(line);
    }
    return out;
  }

  // Declared before the player, which is given these targets, so that it is destroyed after the
  // player.
  FakeTargets targets;
  std::unique_ptr<ScriptPlayer> player;
};

using Frames = std::vector<std::string>;

// At 0.1 s a frame the clock reaches 0.3 in the third frame, which presses. The lift takes a frame
// of its own, so the game sees the finger down before it goes up, and only then does the player
// count as finished.
TEST_F(ScriptPlayerTest, TapPressesInTheFrameItsTimeIsReachedAndLiftsInTheNext) {
  targets.points["node Head 5"] = {10, 20};
  EXPECT_EQ(Play("at 0.3 tap node Head 5", 5, 0.1),
            (Frames{"", "", "Down 0 (10,20)", "Up 0 (10,20)", ""}));
  EXPECT_TRUE(player->finished());
}

// The duration is shared equally between the legs, whatever their length: the 40 px leg and the 80
// px leg both take two frames. The release comes one frame after the last move, at the same point.
TEST_F(ScriptPlayerTest, DragMovesOncePerFrameThroughEveryTargetAndReleasesOnTheLast) {
  targets.points["screen 0 0"] = {0, 0};
  targets.points["node Head 7"] = {40, 0};
  targets.points["node Head 9"] = {40, 80};
  // Two legs of 0.2 s at 0.1 s a frame: halfway, then the target, per leg.
  EXPECT_EQ(Play("at 0.1 drag screen 0 0 node Head 7 node Head 9 over 0.4", 7, 0.1),
            (Frames{"Down 0 (0,0)", "Move 0 (20,0)", "Move 0 (40,0)", "Move 0 (40,40)",
                    "Move 0 (40,80)", "Up 0 (40,80)", ""}));
}

// The second leg has no length but still uses its 0.2 s. That gives two silent frames before the
// lift, which makes repeating a target the way to script a hold.
TEST_F(ScriptPlayerTest, DragToTheSameTargetAgainHoldsTheFingerStillWithoutMoves) {
  targets.points["screen 0 0"] = {0, 0};
  targets.points["node Head 7"] = {40, 0};
  // A resting finger sends nothing; the game must see it stationary, not moving.
  EXPECT_EQ(Play("at 0.1 drag screen 0 0 node Head 7 node Head 7 over 0.4", 7, 0.1),
            (Frames{"Down 0 (0,0)", "Move 0 (20,0)", "Move 0 (40,0)", "", "", "Up 0 (40,0)",
                    ""}));
}

// Each leg lasts 0.05 s and a frame 0.5 s, so the first step after the press is already past the
// end of the whole drag. The player must still stop on (10,0) before (10,10), or a fast drag would
// skip the nodes between its ends.
TEST_F(ScriptPlayerTest, DragWithFramesLongerThanALegStillReachesEveryTarget) {
  targets.points["screen 0 0"] = {0, 0};
  targets.points["screen 10 0"] = {10, 0};
  targets.points["screen 10 10"] = {10, 10};
  EXPECT_EQ(Play("at 0 drag screen 0 0 screen 10 0 screen 10 10 over 0.1", 5, 0.5),
            (Frames{"Down 0 (0,0)", "Move 0 (10,0)", "Move 0 (10,10)", "Up 0 (10,10)", ""}));
}

// The default 0.3 s is two frames of 0.15 s. Halfway the gap is 90 px, from 155 to 245, so it
// changes linearly from 100 to 80. Each finger moves half of the change.
TEST_F(ScriptPlayerTest, PinchMovesTwoFingersAroundTheScreenCentre) {
  // Screen 400×800: the fingers start 100 px apart around (200,400) and end 80 apart.
  EXPECT_EQ(Play("at 0 pinch 0.8", 5, 0.15),
            (Frames{"Down 1 (150,400) Down 2 (250,400)", "Move 1 (155,400) Move 2 (245,400)",
                    "Move 1 (160,400) Move 2 (240,400)", "Up 1 (160,400) Up 2 (240,400)", ""}));
}

// Commands without a finger are not held back by a drag in progress. Frame 2 is halfway through
// the drag, at x = 3, and also carries the wheel and the screenshot. The quit arrives in frame 3
// with the finger still down.
TEST_F(ScriptPlayerTest, WheelScreenshotAndQuitRunAtTheirTimeEvenDuringAGesture) {
  targets.points["screen 1 1"] = {1, 1};
  targets.points["screen 5 1"] = {5, 1};
  EXPECT_EQ(Play("at 0 drag screen 1 1 screen 5 1 over 0.2\n"
                 "at 0.2 wheel 2\nat 0.2 screenshot a.png\nat 0.3 quit",
                 3, 0.1),
            (Frames{"Down 0 (1,1)", "Move 0 (3,1) wheel 2 shot a.png", "Move 0 (5,1) quit"}));
}

// All three commands are due at once. The second tap has to wait for the lift in frame 2 and
// starts in frame 3. The wheel needs no finger, but it stands after that tap in the script and so
// waits with it: file order wins over due time.
TEST_F(ScriptPlayerTest, AFingerCommandWaitsUntilTheLastFingerIsLiftedAndHoldsBackLaterOnes) {
  targets.points["screen 1 1"] = {1, 1};
  targets.points["screen 2 2"] = {2, 2};
  EXPECT_EQ(Play("at 0 tap screen 1 1\nat 0 tap screen 2 2\nat 0 wheel 1", 4, 0.1),
            (Frames{"Down 0 (1,1)", "Up 0 (1,1)", "Down 0 (2,2) wheel 1", "Up 0 (2,2)"}));
}

TEST_F(ScriptPlayerTest, AMissingTargetStopsTheRunNamingFileAndLine) {
  targets.points["screen 0 0"] = {0, 0};
  // Must exist before Play, since the error is logged while the frames run. The last check also
  // demands that it is logged once and not again in the frames after it.
  Platform::Log::ScopedCapture log;
  EXPECT_EQ(Play("at 0.1 wheel 1\nat 0.2 drag screen 0 0 node Head 7\nat 0.3 tap screen 0 0", 4, 0.1),
            (Frames{"wheel 1", "Down 0 (0,0) quit", "", ""}));
  EXPECT_TRUE(player->failed());
  EXPECT_EQ(player->error(), "play.txt:2: node Head 7 does not exist (not in the table)");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{player->error()});
}

// The player's events through the input layer: what the game reads frame by frame.
TEST_F(ScriptPlayerTest, ScriptedGesturesReachTheInputLayerAsTouches) {
  targets.points["screen 10 10"] = {10, 10};
  targets.points["screen 30 10"] = {30, 10};
  ScriptParseResult parsed =
      ParseScript("at 0 tap screen 10 10\nat 0.2 drag screen 10 10 screen 30 10 over 0.2\n"
                  "at 0.6 pinch 2\nat 0.6 wheel 1",
                  "in.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptPlayer p(parsed.script, targets);
  std::vector<std::string> seen;
  double time = 0;
  for (int i = 1; i <= 11; ++i) {
    Platform::FrameEvents events;
    time += 0.1;
    p.Step(time, events);
    // Step has to fill the events first, because the input layer turns them into this frame's
    // touches here.
    Platform::Input::BeginFrame(&events);
    std::string frame;
    for (int t = 0; t < Platform::Input::touchCount(); ++t) {
      // One letter per touch, picked by the numeric value of its phase, so the order must match
      // the enum. A lifted touch is still listed in the frame it ends, which is where the "E"
      // comes from.
      constexpr const char* kPhases[] = {"B", "M", "S", "E", "C"};
      frame += kPhases[static_cast<int>(Platform::Input::GetTouch(t).phase)];
    }
    if (Platform::Input::GetAxis("Mouse ScrollWheel") != 0) frame += " wheel";
    seen.push_back(frame);
  }
  // The tap lifts in frame 2, so the drag due at 0.2 starts in frame 3, moves twice and lifts in
  // frame 6. That in turn moves the pinch due at 0.6 to frame 7, with the wheel behind it. Its
  // default 0.3 s gives three frames of moves, then both fingers lift together.
  EXPECT_EQ(seen, (Frames{"B", "E", "B", "M", "M", "E", "BB wheel", "MM", "MM", "MM", "EE"}));
}

}  // namespace
}  // namespace Velmora::App
