// Input: the frame's touches, the primary pointer, the wheel and the back key, as the game
// reads them.
//
// The engine calls BeginFrame once per frame, before physics and Update, with the events
// the window (or a script) gathered; everything else answers for that frame only.
//   - The mouse is one finger (fingerId -1): left button down = Began, motion while held =
//     Moved, up = Ended. Other buttons are only buttons.
//   - A held finger that did not move this frame is Stationary. Several moves in one frame
//     fold into one Moved whose delta is their sum.
//   - Ended and Canceled touches are listed for one frame and gone the next.
//   - Every phase of a finger is seen: a finger that goes down and up inside one frame is
//     Began this frame and Ended the next. Began and Ended close a finger for the frame;
//     its later events wait, in order, for the following frames.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Math.h"

namespace Velmora::Platform {

struct FrameEvents;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int64_t fingerId = 0;
  Vec2 position;       // screen point: renderer pixels, origin bottom-left, y up
  Vec2 deltaPosition;  // movement since the previous frame (0 on Began)
  TouchPhase phase = TouchPhase::Began;
};

namespace Input {

inline constexpr int64_t kMouseFingerId = -1;
inline constexpr std::string_view kScrollWheelAxis = "Mouse ScrollWheel";

// Starts a frame with its events (nullptr or empty: nothing new; held touches stay, as
// Stationary, and events waiting from earlier frames are still delivered).
void BeginFrame(const FrameEvents* events);

// Touches this frame, ended and cancelled ones included.
int touchCount();
// 0 .. touchCount()-1, in the order the fingers went down. Out of range: an Ended
// touch at the origin, with one log line.
const Touch& GetTouch(int index);

// 0 = primary (true while the left button or any touch is down), 1 = right, 2 = middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);  // up last frame, down this frame
bool GetMouseButtonUp(int button);    // down last frame, up this frame

// Last pointer position seen (mouse or finger), screen point.
Vec2 mousePosition();

// "Mouse ScrollWheel": this frame's wheel steps, positive away from the user. Any other
// axis: 0.
float GetAxis(std::string_view axisName);

// Esc on desktop, the back key on phones, this frame.
bool backPressed();

// Forgets everything, waiting events included (a new game; tests).
void Reset();

}  // namespace Input
}  // namespace Velmora::Platform
