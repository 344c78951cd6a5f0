/*
 * Turns the window's pointer events into a per-frame picture of touches, buttons, wheel and back
 * key. BeginFrame ages last frame's state, then passes the waiting events and the new ones to
 * Apply in order; those Apply refuses are queued again. The query functions only read the result,
 * so their answers hold until the next BeginFrame or Reset.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/input/UiPointer.h"
#include "platform/render/Window.h"

namespace Velmora::Platform::Input {

namespace {

constexpr int kButtons = 3;  // primary, right, middle

struct State {
  std::vector<Touch> touches;          // in the order the fingers went down
  std::vector<PointerEvent> waiting;   // events of fingers already closed in a frame
  std::array<bool, kButtons> heldNow{};
  std::array<bool, kButtons> heldBefore{};
  std::array<bool, kButtons> rawButtons{};  // right and middle, as their events left them
  Vec2 mouse;
  float wheel = 0;
  bool back = false;
};

State& S() {
  static State state;
  return state;
}

// The mouse always gets the same finger id, whatever id its event carries.
int64_t FingerOf(const PointerEvent& e) {
  return e.source == PointerSource::Mouse ? kMouseFingerId : e.id;
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game's are 0 primary, 1 right,
// 2 middle. Only the left button is a finger.
int GameButtonOf(const PointerEvent& e) {
  switch (e.button) {
    case 3: return 1;
    case 2: return 2;
    default: return -1;
  }
}

bool IsHeld(const Touch& t) {
  return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// The pointer leads into the touch list, so adding or removing a touch makes it invalid.
Touch* FindTouch(int64_t finger) {
  for (Touch& t : S().touches) {
    if (t.fingerId == finger) return &t;
  }
  return nullptr;
}

// Deltas add up over the frame: moving from x 10 to 14 and then to 20 gives 4 + 6 = 10.
void MoveTo(Touch& t, Vec2 position) {
  t.deltaPosition += position - t.position;
  t.position = position;
}

// Applies one event; false when the finger already began or ended this frame, so the
// event has to wait.
bool Apply(const PointerEvent& e, std::vector<int64_t>& closed) {
  State& s = S();
  // Mouse moves are left out of this test whatever their button field says, so they still reach
  // the finger below.
  const bool buttonOnly = e.source == PointerSource::Mouse && e.action != PointerAction::Move &&
                          e.button != 1;
  if (buttonOnly) {
    // Buttons the game has no number for change nothing but the pointer position.
    if (int b = GameButtonOf(e); b >= 0) s.rawButtons[b] = e.action == PointerAction::Down;
    s.mouse = e.position;
    return true;
  }
  const int64_t finger = FingerOf(e);
  // Tested before the pointer position is updated, so a waiting event does not move the mouse
  // ahead of its frame.
  if (std::find(closed.begin(), closed.end(), finger) != closed.end()) return false;
  s.mouse = e.position;
  Touch* touch = FindTouch(finger);
  switch (e.action) {
    case PointerAction::Down:
      if (!touch) {
        s.touches.push_back(Touch{finger, e.position, {}, TouchPhase::Began});
        closed.push_back(finger);
        return true;
      }
      [[fallthrough]];  // a second down without an up in between: the finger moved
    case PointerAction::Move:
      if (touch) {
        MoveTo(*touch, e.position);
        touch->phase = TouchPhase::Moved;
      }
      // A move without a touch, such as the mouse hovering, has only updated the pointer position.
      return true;
    case PointerAction::Up:
    case PointerAction::Cancel:
      if (touch) {
        MoveTo(*touch, e.position);
        touch->phase = e.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        // A new down of this finger now waits a frame; otherwise it would find the ended touch and
        // turn it back into a moved one.
        closed.push_back(finger);
      }
      return true;
  }
  return true;
}

}  // namespace

void BeginFrame(const FrameEvents* events) {
  State& s = S();
  // Touches that ended last frame go first, so a waiting down of the same finger can begin a fresh
  // touch.
  std::erase_if(s.touches, [](const Touch& t) { return !IsHeld(t); });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Saved before any event is applied; the Down and Up queries compare the two arrays.
  s.heldBefore = s.heldNow;
  s.wheel = events ? events->wheel : 0;
  s.back = events && events->backPressed;

  // Older events go ahead of new ones to keep each finger's order. Down, up, down inside one frame
  // gives Began, then Ended in the next frame and Began again in the third. The queue is emptied
  // here because the loop below refills it.
  std::vector<PointerEvent> pending = std::move(s.waiting);
  s.waiting.clear();
  if (events) pending.insert(pending.end(), events->pointers.begin(), events->pointers.end());
  std::vector<int64_t> closed;
  for (const PointerEvent& e : pending) {
    if (!Apply(e, closed)) s.waiting.push_back(e);
  }

  // One held finger is enough, so a second finger landing beside it does not count as another
  // button press.
  s.heldNow[0] = std::any_of(s.touches.begin(), s.touches.end(), IsHeld);
  s.heldNow[1] = s.rawButtons[1];
  s.heldNow[2] = s.rawButtons[2];
}

int touchCount() { return static_cast<int>(S().touches.size()); }

const Touch& GetTouch(int index) {
  const auto& touches = S().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    // Static, so the returned reference stays valid after the call.
    static const Touch kNone{0, {}, {}, TouchPhase::Ended};
    Log::Write("Input: no touch " + std::to_string(index) + " (touchCount is " +
               std::to_string(touches.size()) + ")");
    return kNone;
  }
  return touches[static_cast<size_t>(index)];
}

bool GetMouseButton(int button) {
  return button >= 0 && button < kButtons && S().heldNow[static_cast<size_t>(button)];
}

bool GetMouseButtonDown(int button) {
  if (button < 0 || button >= kButtons) return false;
  auto b = static_cast<size_t>(button);
  return S().heldNow[b] && !S().heldBefore[b];
}

bool GetMouseButtonUp(int button) {
  if (button < 0 || button >= kButtons) return false;
  auto b = static_cast<size_t>(button);
  return !S().heldNow[b] && S().heldBefore[b];
}

Vec2 mousePosition() { return S().mouse; }

float GetAxis(std::string_view axisName) {
  return axisName == kScrollWheelAxis ? S().wheel : 0.0f;
}

bool backPressed() { return S().back; }

void Reset() {
  S() = State{};
  // The pointer routing remembers fingers by id, and those records must not outlive the touches
  // they came from.
  UiPointer::Reset();
}

}  // namespace Velmora::Platform::Input
