/*
 * Turns the commands of a parsed script into pointer, wheel, quit and screenshot requests, one
 * frame at a time. Step first lets Continue advance the gesture in progress, then starts the
 * commands that are due through Run. The gesture lives in gesture_, command_, start_, leg_ and
 * finger_ between frames, so Step has to be called once a frame with a time that does not go back.
 * Resolve turns a target into a screen point, and its failure ends the run.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <utility>

#include "platform/FrameTiming.h"
#include "platform/Log.h"
#include "platform/render/Screen.h"

namespace Velmora::App {

namespace {

using Platform::PointerAction;
using Platform::Vec2;

// Starting distance of the pinch fingers, as a share of the screen's smaller side.
constexpr float kPinchSpan = 0.25f;

void AddTouch(Platform::FrameEvents& events, int64_t finger, PointerAction action, Vec2 at) {
  Platform::PointerEvent e;
  e.source = Platform::PointerSource::Touch;
  e.action = action;
  e.id = finger;
  e.position = at;
  events.pointers.push_back(e);
}

bool UsesAFinger(ScriptVerb verb) {
  return verb == ScriptVerb::Tap || verb == ScriptVerb::Drag || verb == ScriptVerb::Pinch;
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, ScriptTargets& targets)
    : script_(std::move(script)), targets_(targets) {}

// Hands the list over and leaves an empty one, so no file is saved twice.
std::vector<std::string> ScriptPlayer::TakeScreenshots() { return std::exchange(screenshots_, {}); }

// next_ moves past a command as it starts, so the gesture has to be checked too: the last tap
// still owes its Up.
bool ScriptPlayer::finished() const {
  return next_ >= script_.commands.size() && gesture_ == Gesture::None;
}

void ScriptPlayer::Step(double time, Platform::FrameEvents& events) {
  if (failed()) return;
  bool fingerBusy = gesture_ != Gesture::None;  // also for the frame it is lifted in
  if (fingerBusy) Continue(time, events);
  while (next_ < script_.commands.size() && !failed()) {
    const ScriptCommand& command = script_.commands[next_];
    // Times never go back in the list, so once one command is not due, none after it is.
    if (!Platform::Reached(time, command.time)) break;
    const bool finger = UsesAFinger(command.verb);
    if (finger && fingerBusy) break;
    // Counted before it runs, so a command is started once even if its target is missing.
    ++next_;
    Run(command, time, events);
    // Two taps both due at 3.0 take three frames: Down, then Up, then the second Down.
    fingerBusy = fingerBusy || finger;
  }
}

// On failure `out` keeps its old value and error_ is set. That makes failed() true, which ends the
// loop in Step and turns later Steps into no-ops.
bool ScriptPlayer::Resolve(const ScriptTarget& target, int line, Vec2& out,
                           Platform::FrameEvents& events) {
  std::string why;
  if (auto point = targets_.ScreenPointOf(target, why)) {
    out = *point;
    return true;
  }
  error_ = script_.fileName + ":" + std::to_string(line) + ": " + target.Describe() +
           " does not exist" + (why.empty() ? "" : " (" + why + ")");
  Platform::Log::Write(error_);
  events.quitRequested = true;
  gesture_ = Gesture::None;
  return false;
}

void ScriptPlayer::Run(const ScriptCommand& command, double time, Platform::FrameEvents& events) {
  switch (command.verb) {
    case ScriptVerb::Tap:
      if (!Resolve(command.targets[0], command.line, finger_, events)) return;
      AddTouch(events, kFingerId, PointerAction::Down, finger_);
      gesture_ = Gesture::Tap;
      break;
    case ScriptVerb::Drag:
      if (!Resolve(command.targets[0], command.line, finger_, events)) return;
      AddTouch(events, kFingerId, PointerAction::Down, finger_);
      // Points into script_.commands, which must not change while a gesture runs.
      command_ = &command;
      gesture_ = Gesture::Drag;
      releaseNext_ = false;
      leg_ = 0;
      start_ = time;
      // Comes after gesture_ is set: if the second target is missing, Resolve puts gesture_ back
      // to None and that must stand.
      StartLeg(events);
      break;
    case ScriptVerb::Pinch:
      centre_ = {Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.5f};
      pinchDistance_ =
          kPinchSpan * static_cast<float>(std::min(Platform::Screen::width(), Platform::Screen::height()));
      PinchFingers(pinchDistance_, PointerAction::Down, events);
      command_ = &command;
      gesture_ = Gesture::Pinch;
      releaseNext_ = false;
      start_ = time;
      break;
    case ScriptVerb::Wheel:
      events.wheel += command.amount;
      break;
    case ScriptVerb::Screenshot:
      screenshots_.push_back(command.file);
      break;
    case ScriptVerb::Quit:
      events.quitRequested = true;
      break;
  }
}

// The finger is at the end of leg_ (or at the first target): head for the next target.
void ScriptPlayer::StartLeg(Platform::FrameEvents& events) {
  // leg_ goes from 0 to 1 for the first leg, which heads for targets[1]. A caller must make sure
  // that another target is left.
  ++leg_;
  from_ = finger_;
  Resolve(command_->targets[leg_], command_->line, to_, events);
}

void ScriptPlayer::PinchFingers(float distance, PointerAction action,
                                Platform::FrameEvents& events) const {
  const Vec2 half{distance * 0.5f, 0};
  AddTouch(events, kPinchFingerIds[0], action, centre_ - half);
  AddTouch(events, kPinchFingerIds[1], action, centre_ + half);
}

void ScriptPlayer::Continue(double time, Platform::FrameEvents& events) {
  switch (gesture_) {
    case Gesture::None:
      return;
    case Gesture::Tap:
      AddTouch(events, kFingerId, PointerAction::Up, finger_);
      gesture_ = Gesture::None;
      return;
    case Gesture::Drag: {
      if (releaseNext_) {
        AddTouch(events, kFingerId, PointerAction::Up, finger_);
        gesture_ = Gesture::None;
        return;
      }
      // The time is shared by the legs, one fewer than the targets: three targets over 0.6 s give
      // 0.3 s a leg.
      const double legSeconds =
          command_->duration / static_cast<double>(command_->targets.size() - 1);
      const Vec2 was = finger_;
      // A finger at rest sends nothing, so a leg to where it already is holds it still.
      auto moveTo = [&](Vec2 at) {
        finger_ = at;
        if (finger_ != was) AddTouch(events, kFingerId, PointerAction::Move, finger_);
      };
      if (Platform::Reached(time, start_ + legSeconds)) {
        moveTo(to_);
        if (leg_ + 1 >= command_->targets.size()) {
          releaseNext_ = true;
        } else {
          // Advances by the planned leg time, not to `time`, so a late frame does not stretch the
          // drag. With 0.3 s legs from 4.0, a frame at 4.35 reaches the target and the next leg
          // counts from 4.3.
          start_ += legSeconds;
          StartLeg(events);
        }
      } else {
        const float t = static_cast<float>((time - start_) / legSeconds);
        moveTo(Vec2::Lerp(from_, to_, std::clamp(t, 0.0f, 1.0f)));
      }
      return;
    }
    case Gesture::Pinch: {
      const float scale = command_->amount;
      if (releaseNext_) {
        // Lifts the fingers exactly where the last move left them.
        PinchFingers(pinchDistance_ * scale, PointerAction::Up, events);
        gesture_ = Gesture::None;
        return;
      }
      float t = static_cast<float>((time - start_) / command_->duration);
      if (Platform::Reached(time, start_ + command_->duration)) {
        t = 1;
        releaseNext_ = true;
      }
      t = std::clamp(t, 0.0f, 1.0f);
      // The distance goes linearly from 1 to `scale` times the start. On a 1000 by 800 screen it
      // starts at 200 pixels; with scale 0.8 it is 180 halfway and 160 at the end.
      PinchFingers(pinchDistance_ * (1 + (scale - 1) * t), PointerAction::Move, events);
      return;
    }
  }
}

}  // namespace Velmora::App
