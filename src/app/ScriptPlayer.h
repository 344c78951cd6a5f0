// Plays a touch script into the frame's events, so scripted taps, drags and pinches reach
// the game through the same input path as a finger.
//
// Once a frame, after the window (if any) filled the frame's events, Step adds the
// script's: the commands whose time has been reached (platform/FrameTiming.h's rule) run
// in list order. A finger command (tap, drag, pinch) waits while the previous one still
// has a finger down, and in the frame that finger is lifted, so the game never sees two
// gestures at once; the commands after a waiting one wait with it. Each gesture is spread
// over frames the way a finger would move:
//   tap    down at the target, up the next frame
//   drag   down at the first target; then one move a frame along straight legs through
//          every target (equal time per leg, each target resolved when its leg starts,
//          every target reached exactly even when frames are long; no move in a frame
//          the finger stays put, as a resting finger sends none, so a target named
//          twice in a row holds the finger there for its leg); up the frame after the
//          last target is reached
//   pinch  two fingers down around the screen centre, moving apart or together until
//          their distance is scaled, then up
// Targets are resolved the moment they are used. One that does not exist stops the run:
// one log line naming file and line, and a quit request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptTargets.h"
#include "platform/Math.h"
#include "platform/render/Window.h"

namespace Velmora::App {

class ScriptPlayer {
 public:
  // Finger ids of the scripted touches, far from any real device's.
  static constexpr int64_t kFingerId = 0x5C000000;
  static constexpr int64_t kPinchFingerIds[2] = {kFingerId + 1, kFingerId + 2};

  ScriptPlayer(Script script, ScriptTargets& targets);

  // Adds this frame's scripted events. `time`: game seconds since the run began,
  // this frame included.
  void Step(double time, Platform::FrameEvents& events);

  // Screenshot files asked for by the commands run in the last Step, to save once the
  // frame is drawn; the list empties.
  std::vector<std::string> TakeScreenshots();

  // Every command ran and no scripted finger is down.
  bool finished() const;
  // A target was missing: the run is to stop with exit code 2.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  enum class Gesture { None, Tap, Drag, Pinch };

  void Run(const ScriptCommand& command, double time, Platform::FrameEvents& events);
  void Continue(double time, Platform::FrameEvents& events);
  bool Resolve(const ScriptTarget& target, int line, Platform::Vec2& out,
               Platform::FrameEvents& events);
  void StartLeg(Platform::FrameEvents& events);
  void PinchFingers(float distance, Platform::PointerAction action,
                    Platform::FrameEvents& events) const;

  Script script_;
  ScriptTargets& targets_;
  size_t next_ = 0;
  std::vector<std::string> screenshots_;
  std::string error_;

  Gesture gesture_ = Gesture::None;
  const ScriptCommand* command_ = nullptr;  // the running gesture's
  bool releaseNext_ = false;                // the finger is lifted at the next Step
  double start_ = 0;                        // drag: the current leg's; pinch: the gesture's
  size_t leg_ = 0;                          // drag: index of the target the finger heads to
  Platform::Vec2 from_, to_, finger_;
  Platform::Vec2 centre_;
  float pinchDistance_ = 0;
};

}  // namespace Velmora::App
