// UiPointer: hands the frame's fingers and wheel to the screen interface, before the game's
// Update sees them (the frame runs it right after Input::BeginFrame).
//
// A finger that goes down takes the topmost graphic under it (the UI ray cast) and, above
// that graphic, the nearest Button and the nearest ScrollRect; it keeps them until it lifts.
//   - The button shows its pressed look while the finger is over it; lifting the finger
//     over it is a click. Lifted elsewhere, cancelled, or turned into a drag: no click.
//   - Moving kDragThreshold screen pixels from where it went down starts a drag of the
//     scroll view, if there is one; the scroll view follows the finger until it lifts.
//     Touching a gliding scroll view stops it.
//   - The wheel scrolls the nearest ScrollRect above the topmost graphic under the pointer.
// Game code still asks the ray cast itself whether a gesture began over the interface.
#pragma once

namespace Velmora::Platform::UiPointer {

inline constexpr float kDragThreshold = 10;

// Once per frame, after Input::BeginFrame.
void Route();
// Forgets every finger (Input::Reset calls it).
void Reset();

}  // namespace Velmora::Platform::UiPointer
