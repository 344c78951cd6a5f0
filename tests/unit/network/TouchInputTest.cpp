// Touches on the play field through the input layer, as a finger gives them: taps, line
// drags, in-world buttons, pans and pinches, and what the tutorial and the game state
// refuse.
#include <vector>

#include "PlayFieldTestSupport.h"
#include "body/BodyPart.h"
#include "network/InputManager.h"
#include "network/LineController.h"
#include "network/NodeHandller.h"
#include "network/PanZoom.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/scene/Transform.h"

namespace Velmora {
namespace {

using Platform::PointerAction;
using Platform::Vec2;
using Platform::Vec3;

// Plays finger and wheel events into the loaded field, one engine frame per helper call, and
// counts the tap feedback of nodes and of in-world buttons. World positions become screen pixels
// before they are sent, so a test can name places on the field.
class TouchInput : public Testing::PlayFieldScene {
 protected:
  void SetUp() override {
    // The tutorial state has to be in the store before the load, because Load also runs the first
    // frame and with it every Start.
    StoreTutorialDone();
    Load();
    NodeHandller::onTapFeedback.Add([this] { ++taps; });
    BodyPart::onTapFeedback.Add([this] { ++buttonPresses; });
  }

  Platform::Camera& Cam() { return *PanZoom::Instance->mainCamera; }
  TuchInputMode Mode() { return InputManager::Instance->tuchInputMode; }
  // The result depends on where the camera stands and how far it is zoomed at the time of the
  // call, so a pixel taken before a pan or zoom no longer points at the same world position
  // afterwards.
  Vec2 Screen(Vec3 world) {
    const Vec3 p = Cam().WorldToScreenPoint(world);
    return Vec2(p.x, p.y);
  }
  Vec2 At(Node& node) { return Screen(node.transform().position()); }
  Vec2 At(float x, float y) { return Screen(Vec3(x, y, 0)); }

  // One frame carrying the given finger events.
  void Fingers(std::vector<Platform::PointerEvent> pointers) {
    Platform::FrameEvents events;
    events.pointers = std::move(pointers);
    Frame(&events);
  }
  static Platform::PointerEvent Finger(PointerAction action, Vec2 at, int id = 1) {
    return {Platform::PointerSource::Touch, action, id, 0, at};
  }
  void Down(Vec2 at, int id = 1) { Fingers({Finger(PointerAction::Down, at, id)}); }
  void Move(Vec2 at, int id = 1) { Fingers({Finger(PointerAction::Move, at, id)}); }
  void Up(Vec2 at, int id = 1) { Fingers({Finger(PointerAction::Up, at, id)}); }
  void Wheel(float steps) {
    Platform::FrameEvents events;
    events.wheel = steps;
    Frame(&events);
  }
  // A press, moves through `path`, and a release at its last point.
  void Gesture(std::vector<Vec2> path) {
    // The path must hold at least one point. With a single point the gesture is a press and a lift
    // without a move.
    Down(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) Move(path[i]);
    Up(path.back());
    // A released line is gone only after one more frame, so this one lets the field settle before
    // the test looks at it.
    Frame();
  }
  LineController* Line() { return Lines().currentLineController.Get(); }

  int taps = 0;
  int buttonPresses = 0;
};

TEST_F(TouchInput, PressAndLiftOnANodeIsATapWithoutALine) {
  Down(At(N(Head, 0)));
  EXPECT_EQ(Mode(), TuchInputMode::UnitMode);
  Up(At(N(Head, 0)));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(Mode(), TuchInputMode::PanMode);
  EXPECT_EQ(Line(), nullptr);
}

TEST_F(TouchInput, SlidingFromANodeStraightOntoItsNeighbourStartsNoLineAndTapsTheNeighbour) {
  Node& a = N(Head, 4);
  Node& b = N(Head, 5);  // their circles overlap: no free ground between them
  std::vector<Node*> clicked;
  a.OnClickOnNode_action = [&] { clicked.push_back(&a); };
  b.OnClickOnNode_action = [&] { clicked.push_back(&b); };
  Down(At(a));
  // This point lies where the two circles overlap. A line starts when the finger reaches free
  // ground, and here it goes from one node to the other without touching any.
  Move(At(-1.75f, -2));
  Move(At(b));
  EXPECT_EQ(Mode(), TuchInputMode::UnitMode);
  EXPECT_EQ(Line(), nullptr);
  Up(At(b));
  EXPECT_EQ(taps, 1);
  // The tap belongs to the node under the finger at the lift, not to the one that was pressed.
  EXPECT_EQ(clicked, std::vector<Node*>{&b});
}

TEST_F(TouchInput, LeavingTheNodeStartsTheLineAndTheNodeItComesBackOntoShowsThePrice) {
  SetNuron(IdleCurrency(500.0));
  Node& s = N(Head, 0);
  Node& back = N(Head, 6);  // one unit above s
  Down(At(s));
  Move(At(-1.5f, 0.5f));  // free ground
  EXPECT_EQ(Mode(), TuchInputMode::LineDragMode);
  ASSERT_NE(Line(), nullptr);
  EXPECT_EQ(Lines().listOfNodeToLineDraw, (std::vector<Node*>{&s}));
  // The price label stays at scale zero while the line holds only its start node, as there is no
  // connection to price yet.
  EXPECT_EQ(PlayUI().connectionCostUIRef->transform().localScale().x, 0);

  Move(At(back));
  Move(At(-2, 1.01f));  // the sensor met `back` in this frame's physics step
  EXPECT_EQ(Lines().listOfNodeToLineDraw, (std::vector<Node*>{&s, &back}));
  EXPECT_FALSE(PlayUI().isDisabled);
  // The nodes stand at (-2, 0) and (-2, 1), one unit apart, and the Head region asks 3 nuron per
  // unit. The price is therefore 3, and the release below leaves 500 - 3 = 497.
  EXPECT_EQ(PlayUI().costText->text(), "3");
  const std::vector<Vec3> drawn = Line()->lineRenderer->positions;
  ASSERT_EQ(drawn.size(), 3u);  // start, the collected node, the finger
  EXPECT_FLOAT_EQ(drawn[0].x, -2);
  EXPECT_FLOAT_EQ(drawn[1].y, 1);

  Up(At(-2, 1.01f));
  EXPECT_DOUBLE_EQ(Nuron(), 497);
  EXPECT_TRUE(s.HasPartner(back));
  Frame();
  EXPECT_EQ(Line(), nullptr);
  EXPECT_TRUE(Lines().listOfNodeToLineDraw.empty());
}

TEST_F(TouchInput, AnUnaffordableLineStaysRedWhileTheFingerRestsOnTheNode) {
  SetNuron(IdleCurrency(1.0));
  Node& s = N(Head, 0);
  Node& target = N(Head, 6);
  Down(At(s));
  Move(At(-1.5f, 0.5f));
  Move(At(target));
  Move(At(-2, 1.01f));
  // The connection costs 3 and only 1 nuron is there. Red has to hold in the idle frames too,
  // since the release is judged by the line's state at that moment.
  EXPECT_EQ(Lines().currentLineType, LineMatType::RedDotted);
  // Frames without movement: the line still lies over the ground inside the body.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Lines().currentLineType, LineMatType::RedDotted);
  EXPECT_EQ(Line()->lineRenderer->material.color, Lines().redDottedLineMat.color);
  Up(At(-2, 1.01f));
  EXPECT_DOUBLE_EQ(Nuron(), 1);
}

TEST_F(TouchInput, DestroyingTheLineEndsItsOverlapsSoTheNextDragStartsEmpty) {
  SetNuron(IdleCurrency(500.0));
  Node& s = N(Head, 0);
  // Across b and c, released on free ground: nothing is paid.
  Gesture({At(s), At(-1.5f, 0.4f), At(0.8f, 0.05f), At(0.8f, 0.06f)});
  EXPECT_DOUBLE_EQ(Nuron(), 500);
  EXPECT_TRUE(Lines().listOfNodeToLineDraw.empty());

  Down(At(s));
  Move(At(-1.5f, 0.4f));
  // A second, tiny move gives the new line's sensor a physics step to report in. Overlaps left
  // from the destroyed line would show up here as extra nodes beside the start node.
  Move(At(-1.5f, 0.41f));
  ASSERT_NE(Line(), nullptr);
  EXPECT_EQ(Line()->listOfNode, (std::vector<Node*>{&s}));
  EXPECT_EQ(Lines().listOfNodeToLineDraw, (std::vector<Node*>{&s}));
}

TEST_F(TouchInput, TheLineTurnsRedOverOuterGroundWhiteAgainOffItAndARedReleasePaysNothing) {
  SetNuron(IdleCurrency(500.0));
  Node& s = N(Head, 0);
  Down(At(s));
  Move(At(-1.5f, 1.5f));
  // Moves come in pairs 0.01 units apart: contacts are found in the physics step of the first
  // move's frame, and the second move lets the line act on them.
  Move(At(-1.5f, 1.51f));
  EXPECT_EQ(Lines().currentLineType, LineMatType::WhiteDotted);
  Move(At(-1.5f, 4));  // into the outer ground
  Move(At(-1.5f, 4.01f));
  EXPECT_EQ(Lines().currentLineType, LineMatType::RedDotted);
  // The type and the drawn material are checked separately, because a change of type alone would
  // leave the old colour on screen.
  EXPECT_EQ(Line()->lineRenderer->material.color, Lines().redDottedLineMat.color);
  Move(At(-1.5f, 1.5f));
  Move(At(-1.5f, 1.51f));
  EXPECT_EQ(Lines().currentLineType, LineMatType::WhiteDotted);
  EXPECT_EQ(Line()->lineRenderer->material.color, Lines().whiteDottedLineMat.color);

  Up(At(-1.5f, 1.51f));
  Frame();

  // The sensor from the start to a node crosses a locked part's picture: red, even with
  // the price label up, so the release takes nothing.
  Node& beyond = N(Head, 8);
  Down(At(s));
  Move(At(-1.5f, 0.4f));
  Move(At(beyond));
  // The offset is added after the conversion to the screen, so it is one pixel and not one world
  // unit, and the finger practically stays on the node.
  Move(At(beyond) + Vec2(0, 1));
  EXPECT_FALSE(PlayUI().isDisabled);
  EXPECT_EQ(Lines().currentLineType, LineMatType::RedDotted);
  Up(At(beyond) + Vec2(0, 1));
  EXPECT_DOUBLE_EQ(Nuron(), 500);
}

TEST_F(TouchInput, InWorldButtonFiresOnAStillPressAndAMovedPressPansInstead) {
  BodyPart& locked = *GameManager::Instance->GetController(Head)->GetBodyPart(1);
  const Vec2 button = Screen(locked.partImage->transform().position());
  // Pressing the button only claims the gesture by switching the mode; the count is read after the
  // lift.
  Down(button);
  EXPECT_EQ(Mode(), TuchInputMode::InGameUI);
  Up(button);
  EXPECT_EQ(buttonPresses, 1);

  const Vec3 before = Cam().transform().position();
  Down(button);
  // A single pixel of movement is enough to give up the button press and turn the gesture into a
  // pan.
  Move(button + Vec2(1, 0));
  EXPECT_EQ(Mode(), TuchInputMode::PanMode);
  Up(button + Vec2(1, 0));
  EXPECT_EQ(buttonPresses, 1);
  // The world follows the finger, so a swipe one pixel to the right moves the camera left by one
  // pixel's worth of world units.
  EXPECT_NEAR(Cam().transform().position().x, before.x - 1 / Cam().pixelsPerUnit(), 1e-4);
}

TEST_F(TouchInput, AGestureStartingOnTheScreenInterfaceDoesNothingInTheWorld) {
  const Vec2 onTopBar(Platform::Screen::width() / 2.0f, Platform::Screen::height() - 10.0f);
  const Vec3 before = Cam().transform().position();
  Down(onTopBar);
  EXPECT_TRUE(NodeHandller::Instance->isOverUIObject);
  Move(onTopBar - Vec2(40, 200));
  // The finger ends on a node, yet no tap follows: where the gesture began decides who owns it
  // until the lift.
  Move(At(N(Head, 0)));
  Up(At(N(Head, 0)));
  EXPECT_EQ(Cam().transform().position(), before);
  EXPECT_EQ(Mode(), TuchInputMode::PanMode);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(Line(), nullptr);
}

TEST_F(TouchInput, ASecondFingerDestroysTheDragWhichPaysNothingAndOneFingerWaitsForAllToLift) {
  SetNuron(IdleCurrency(500.0));
  Node& s = N(Head, 0);
  Down(At(s));
  Move(At(-1.5f, 0.4f));
  Move(At(-1, 0));
  Move(At(-1, 0.01f));
  // The drag has collected the start node and the one near (-1, 0), so a release could have paid
  // for a connection. That makes the unchanged 500 nuron below a real result of the second finger.
  ASSERT_EQ(Lines().listOfNodeToLineDraw.size(), 2u);
  Down(At(1, -3), 2);
  EXPECT_EQ(Mode(), TuchInputMode::ZoomInZoomOutMode);
  Frame();
  EXPECT_EQ(Line(), nullptr);
  EXPECT_TRUE(Lines().listOfNodeToLineDraw.empty());

  Up(At(1, -3), 2);
  Move(At(-1.5f, 0.4f));  // the first finger alone: still no line, no pan
  Up(At(-1, 0));
  Frame();
  EXPECT_DOUBLE_EQ(Nuron(), 500);
  EXPECT_EQ(Line(), nullptr);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(Mode(), TuchInputMode::PanMode);
  // Once all fingers are up, the wait is over and an ordinary tap counts again.
  Gesture({At(s), At(s)});
  EXPECT_EQ(taps, 1);
}

TEST_F(TouchInput, PanningStopsAtTheCameraBounds) {
  // A 500 pixel swipe would carry the camera 500 / 60, about 8.3 units, past the bound at 5. The
  // signs are opposite because the camera moves against the finger: a swipe to the right ends at x
  // = -5.
  Cam().orthographicSize = 8;  // 60 pixels a unit: one long swipe crosses the bounds
  struct Case {
    Vec2 swipe;
    Vec3 camera;
  };
  for (const Case& c : {Case{{500, 0}, {-5, 0, -10}}, Case{{-500, 0}, {5, 0, -10}},
                        Case{{0, 500}, {0, -5, -10}}, Case{{0, -500}, {0, 5, -10}}}) {
    Cam().transform().SetPosition(Vec3(0, 0, -10));
    // Computed after the camera is put back to the centre, since the same world point gives other
    // pixels once the previous case has panned.
    const Vec2 from = Screen(Vec3(0.8f, 2, 0));
    Gesture({from, from + c.swipe * 0.5f, from + c.swipe});
    const Vec3 p = Cam().transform().position();
    EXPECT_NEAR(p.x, c.camera.x, 1e-4) << c.swipe.x << "," << c.swipe.y;
    EXPECT_NEAR(p.y, c.camera.y, 1e-4) << c.swipe.x << "," << c.swipe.y;
    EXPECT_FLOAT_EQ(p.z, -10);
  }
}

TEST_F(TouchInput, PinchAndWheelZoomWithinTheLimits) {
  struct Case {
    const char* what;
    float spread;  // pixels the fingers move apart (negative: together)
    float wheel;
    float size;
  };
  // Spread pixels count 0.01 each and wheel steps 1 each, subtracted from the starting size 5, and
  // the result is held between 1 and 8. Spreading 2000 gives 5 - 20 = -15, held at 1; pinching 480
  // gives 5 + 4.8 = 9.8, held at 8.
  const Case cases[] = {
      {"spread a little", 100, 0, 4},  // 5 - 100 × 0.01
      {"spread far", 2000, 0, 1},
      {"pinch far", -480, 0, 8},
      {"wheel in", 0, 2, 3},
      {"wheel in far", 0, 50, 1},
      {"wheel out far", 0, -50, 8},
  };
  for (const Case& c : cases) {
    Cam().orthographicSize = 5;
    if (c.spread != 0) {
      // The fingers start 500 pixels apart, so even the 480 pixel pinch leaves 20 between them and
      // they do not cross.
      const Vec2 a(20, 480), b(520, 480);
      // This is the step of one finger in one frame. Two fingers taking two steps make four
      // quarters: for a spread of 100 the gap goes from 500 to 550 to 600.
      const Vec2 half(c.spread / 4, 0);  // each finger moves half the spread
      Fingers({Finger(PointerAction::Down, a, 1), Finger(PointerAction::Down, b, 2)});
      Fingers({Finger(PointerAction::Move, a - half, 1), Finger(PointerAction::Move, b + half, 2)});
      Fingers({Finger(PointerAction::Move, a - half * 2, 1),
               Finger(PointerAction::Move, b + half * 2, 2)});
      Fingers({Finger(PointerAction::Up, a - half * 2, 1), Finger(PointerAction::Up, b + half * 2, 2)});
      Frame();
    } else {
      Wheel(c.wheel);
    }
    EXPECT_FLOAT_EQ(Cam().orthographicSize, c.size) << c.what;
    EXPECT_EQ(Mode(), TuchInputMode::PanMode) << c.what;
  }
}

TEST_F(TouchInput, TutorialsKeepTheCameraStillButAPinchStillEndsTheDrag) {
  struct Case {
    const char* what;
    bool partUnlockDone;
    bool growthClaimRunning;
  };
  // Either condition alone must hold the camera: the first case lacks the stored part unlock, the
  // second has it but runs the growth claim.
  for (const Case& c : {Case{"part unlock not done", false, false},
                        Case{"growth claim running", true, true}}) {
    Platform::Prefs::SetInt(TutorialPrefs::kPartUnlockKey, c.partUnlockDone ? 1 : 0);
    TutorialPrefs::Instance->isRunningGrowthClaimButtonTuto = c.growthClaimRunning;
    const Vec3 before = Cam().transform().position();
    Gesture({At(0.8f, 2), At(1.2f, 2.5f), At(1.5f, 2.5f)});
    Wheel(2);
    EXPECT_EQ(Cam().transform().position(), before) << c.what;
    EXPECT_FLOAT_EQ(Cam().orthographicSize, 5) << c.what;

    TutorialPrefs::Instance->isRunningGrowthClaimButtonTuto = false;  // lines are allowed
    Down(At(N(Head, 0)));
    Move(At(-1.5f, 0.4f));
    ASSERT_NE(Line(), nullptr) << c.what;
    // The flag goes back up in the middle of the drag, so the second finger arrives under the
    // tutorial being tested. The line must still end and the mode must change, while the size
    // stays 5.
    TutorialPrefs::Instance->isRunningGrowthClaimButtonTuto = c.growthClaimRunning;
    Fingers({Finger(PointerAction::Down, At(1, -3), 2)});
    Fingers({Finger(PointerAction::Move, At(1.5f, -3.5f), 2)});
    EXPECT_EQ(Line(), nullptr) << c.what;
    EXPECT_EQ(Mode(), TuchInputMode::ZoomInZoomOutMode) << c.what;
    EXPECT_FLOAT_EQ(Cam().orthographicSize, 5) << c.what;
    // Both fingers lift and a frame passes, so the next case does not begin inside this pinch.
    Fingers({Finger(PointerAction::Up, At(-1.5f, 0.4f), 1),
             Finger(PointerAction::Up, At(1.5f, -3.5f), 2)});
    Frame();
  }
}

TEST_F(TouchInput, NothingIsHandledOutsideThePlayingState) {
  GameManager::Instance->gameState = GameState::InMenu;
  const Vec3 before = Cam().transform().position();
  // A tap, a pan, a line drag and a wheel step follow in turn, each of which has an effect while
  // the game is playing.
  Gesture({At(N(Head, 0)), At(N(Head, 0))});
  Gesture({At(0.8f, 2), At(1.5f, 2.5f)});
  Gesture({At(N(Head, 0)), At(-1.5f, 0.4f), At(-1.5f, 0.5f)});
  Wheel(2);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(Line(), nullptr);
  EXPECT_EQ(Cam().transform().position(), before);
  EXPECT_FLOAT_EQ(Cam().orthographicSize, 5);
}

}  // namespace
}  // namespace Velmora
