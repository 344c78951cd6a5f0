// Touch phases, deltas, the primary button and the wheel, from hand-made frame events.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/render/Window.h"

namespace Velmora::Platform {
namespace {

// A move carries button 0 whatever the caller passes, so whether it is a drag or a hover depends
// on an earlier press. The id is 0 here too, yet the mouse is reported as finger -1, which keeps
// it apart from a touch with id 0.
PointerEvent Mouse(PointerAction action, float x, float y, int button = 1) {
  return {PointerSource::Mouse, action, 0, action == PointerAction::Move ? 0 : button, {x, y}};
}
PointerEvent Finger(int64_t id, PointerAction action, float x, float y) {
  return {PointerSource::Touch, action, id, 0, {x, y}};
}
constexpr auto Down = PointerAction::Down;
constexpr auto Move = PointerAction::Move;
constexpr auto Up = PointerAction::Up;
constexpr auto Cancel = PointerAction::Cancel;

// The names are indexed by the enum's value and must follow the order of TouchPhase.
const char* PhaseName(TouchPhase p) {
  constexpr const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  return kNames[static_cast<int>(p)];
}

// "id:Phase(x,y)+(dx,dy)" per touch, then the primary button: H held, D down, U up.
std::string Describe() {
  // Each touch leaves a trailing space, which the caller strips when no button letter follows. %g
  // prints whole coordinates without decimals, which keeps the expected strings short.
  std::string out;
  char buffer[96];
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    std::snprintf(buffer, sizeof buffer, "%lld:%s(%g,%g)+(%g,%g) ",
                  static_cast<long long>(t.fingerId), PhaseName(t.phase), t.position.x,
                  t.position.y, t.deltaPosition.x, t.deltaPosition.y);
    out += buffer;
  }
  if (Input::GetMouseButton(0)) out += "H";
  if (Input::GetMouseButtonDown(0)) out += "D";
  if (Input::GetMouseButtonUp(0)) out += "U";
  return out;
}

// The events that arrive in one frame and the description expected right after it. An empty
// description means no touches and no primary button activity.
struct Frame {
  std::vector<PointerEvent> events;
  std::string expected;
};

// Frames run in order on the same input state, so each expectation depends on the frames before
// it.
struct Case {
  const char* what;
  std::vector<Frame> frames;
};

class InputTest : public ::testing::Test {
 protected:
  // The input state is static and outlives a fixture, so it is cleared on both sides of each test.
  InputTest() { Input::Reset(); }
  ~InputTest() override { Input::Reset(); }
};

TEST_F(InputTest, EventSequencesGiveTouchPhasesDeltasAndThePrimaryButton) {
  // A delta spans the whole frame: from (10,20) to (18,26) gives (8,6), however many moves lie
  // between. Once a finger has gone down in a frame, its later events in a row wait, and a waiting
  // move is folded into the phase that follows, as in Ended(6,8)+(6,8). Waiting is per finger:
  // finger 1 still reaches (2,0) while finger 2's up is held back. The primary button goes down
  // with the first finger and up with the last, so a second finger gives H without D.
  const Case cases[] = {
      {"mouse press, drag, hold, release",
       {{{Mouse(Down, 10, 20)}, "-1:Began(10,20)+(0,0) HD"},
        {{Mouse(Move, 15, 20), Mouse(Move, 18, 26)}, "-1:Moved(18,26)+(8,6) H"},
        {{}, "-1:Stationary(18,26)+(0,0) H"},
        {{Mouse(Up, 18, 26)}, "-1:Ended(18,26)+(0,0) U"},
        {{}, ""}}},
      {"hover motion and other buttons are no finger",
       {{{Mouse(Move, 5, 5), Mouse(Down, 5, 5, 3)}, ""},
        {{Mouse(Up, 5, 5, 3), Mouse(Down, 5, 5, 2)}, ""}}},
      {"down and up inside one frame: Began now, Ended next",
       {{{Mouse(Down, 30, 40), Mouse(Up, 30, 40)}, "-1:Began(30,40)+(0,0) HD"},
        {{}, "-1:Ended(30,40)+(0,0) U"},
        {{}, ""}}},
      {"down, move, up in one frame: each phase in its own frame",
       {{{Finger(4, Down, 0, 0), Finger(4, Move, 3, 4), Finger(4, Up, 6, 8)},
         "4:Began(0,0)+(0,0) HD"},
        {{}, "4:Ended(6,8)+(6,8) U"},
        {{}, ""}}},
      {"a quick second tap of the same finger waits behind the first",
       {{{Finger(1, Down, 1, 1), Finger(1, Up, 1, 1), Finger(1, Down, 9, 9), Finger(1, Up, 9, 9)},
         "1:Began(1,1)+(0,0) HD"},
        {{}, "1:Ended(1,1)+(0,0) U"},
        {{}, "1:Began(9,9)+(0,0) HD"},
        {{}, "1:Ended(9,9)+(0,0) U"},
        {{}, ""}}},
      {"two fingers: listed in the order they went down, each with its own delta",
       {{{Finger(8, Down, 100, 100), Finger(3, Down, 200, 200)},
         "8:Began(100,100)+(0,0) 3:Began(200,200)+(0,0) HD"},
        {{Finger(3, Move, 210, 210), Finger(8, Move, 90, 95)},
         "8:Moved(90,95)+(-10,-5) 3:Moved(210,210)+(10,10) H"},
        {{Finger(8, Up, 90, 95)}, "8:Ended(90,95)+(0,0) 3:Stationary(210,210)+(0,0) H"},
        {{Finger(3, Move, 215, 210)}, "3:Moved(215,210)+(5,0) H"},
        {{Finger(3, Cancel, 215, 210)}, "3:Canceled(215,210)+(0,0) U"},
        {{}, ""}}},
      {"a finger moving while another goes down and up stays Moved",
       {{{Finger(1, Down, 0, 0)}, "1:Began(0,0)+(0,0) HD"},
        {{Finger(2, Down, 5, 5), Finger(1, Move, 1, 0), Finger(2, Up, 5, 5), Finger(1, Move, 2, 0)},
         "1:Moved(2,0)+(2,0) 2:Began(5,5)+(0,0) H"},
        {{}, "1:Stationary(2,0)+(0,0) 2:Ended(5,5)+(0,0) H"}}},
      {"mouse and touch at once are two fingers",
       {{{Mouse(Down, 1, 2), Finger(0, Down, 3, 4)}, "-1:Began(1,2)+(0,0) 0:Began(3,4)+(0,0) HD"}}},
      {"moves and ups of fingers never down are ignored",
       {{{Finger(5, Move, 1, 1), Finger(5, Up, 1, 1), Mouse(Up, 2, 2)}, ""}}},
  };
  for (const Case& c : cases) {
    // Drops fingers still held at the end of the previous case, such as those of the case with
    // mouse and touch at once.
    Input::Reset();
    int frame = 0;
    for (const Frame& f : c.frames) {
      FrameEvents events;
      events.pointers = f.events;
      Input::BeginFrame(&events);
      std::string got = Describe();
      while (!got.empty() && got.back() == ' ') got.pop_back();
      std::string want = f.expected;
      EXPECT_EQ(got, want) << c.what << ", frame " << frame;
      ++frame;
    }
  }
}

TEST_F(InputTest, NoEventsKeepsHeldFingersStationaryAndStillDeliversWaitingEvents) {
  FrameEvents events;
  events.pointers = {Finger(1, Down, 4, 4), Finger(1, Up, 4, 4)};
  Input::BeginFrame(&events);
  // A null event list is a frame without new input. The up left over from the frame before is
  // still delivered, as Ended.
  Input::BeginFrame(nullptr);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch is listed for one frame only.
  Input::BeginFrame(nullptr);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MousePositionWheelAndBackAreThisFramesOnly) {
  FrameEvents events;
  events.pointers = {Mouse(Move, 12, 34)};
  events.wheel = 1.5f;
  events.backPressed = true;
  Input::BeginFrame(&events);
  EXPECT_EQ(Input::mousePosition(), Vec2(12, 34));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_TRUE(Input::backPressed());

  // Clears the wheel and back fields as well, so the checks below see a frame in which neither was
  // used.
  events = {};
  events.pointers = {Finger(2, Down, 50, 60)};
  Input::BeginFrame(&events);
  EXPECT_EQ(Input::mousePosition(), Vec2(50, 60)) << "a finger moves the pointer too";
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_FALSE(Input::backPressed());
}

TEST_F(InputTest, RightAndMiddleButtonsAreTrackedApartFromThePrimary) {
  FrameEvents events;
  // Event button 3 is read back as index 1, so the numbering of events and that of the query
  // methods differ.
  events.pointers = {Mouse(Down, 0, 0, 3)};
  Input::BeginFrame(&events);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(2));
  events.pointers = {Mouse(Up, 0, 0, 3)};
  Input::BeginFrame(&events);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  // An index with no button behind it reads as not held.
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, ResetForgetsHeldAndWaitingFingers) {
  FrameEvents events;
  events.pointers = {Finger(1, Down, 4, 4), Finger(1, Up, 4, 4)};
  Input::BeginFrame(&events);
  // At this point the finger is down and its up is waiting. Without the reset the next frame would
  // report Ended and release the primary button.
  Input::Reset();
  Input::BeginFrame(nullptr);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, AskingForATouchThatIsNotThereLogsAndGivesAnEndedTouch) {
  Log::ScopedCapture log;
  // The fallback touch has phase Ended, so a caller with a stale index sees a finished finger
  // rather than a held one.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(log.Count("no touch 0"), 1);
}

}  // namespace
}  // namespace Velmora::Platform
