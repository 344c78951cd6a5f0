// The frame: the one function the game loop, every test fixture and every benchmark call to
// advance the world, so a test steps exactly the frame a player gets.
//
// Phases of one frame, in this order:
//   1. Time::BeginFrame(dt)                 the frame's duration and the clocks;
//      ImmediateGui::BeginFrame()           last frame's screen labels are dropped
//   2. PublisherSdk tick, SceneManager::Step  SDK callbacks, then scene switches
//   3. world.BeginFrame()                   timed destroys that are due are scheduled
//   4. Input::BeginFrame(events)            this frame's touches, pointer and wheel,
//      UiPointer::Route()                   then buttons and scroll views get theirs
//   5. Physics2D::Step()                    trigger enter / stay / exit reports
//   6. world.RunStartsAndUpdates()          pending Starts, then every Update
//   7. world.RunLateUpdates()               every LateUpdate
//   8. Routines::Step()                     routines whose wait is over
//   9. DelayedCalls::Step()                 delayed and repeating calls that are due
//  10. Tweens::Step                         tweens, scaled and unscaled
//  11. Renderer::RenderFrame()              only when a graphics device is set
//  12. world.EndOfFrame()                   scheduled destroys take effect
// Window events are polled by the caller before the frame and handed in.
#pragma once

namespace Velmora::Platform {

class World;
struct FrameEvents;

// One frame of the current world: dt seconds (scaled by the time scale),
// `events` is this frame's window input (nullptr headless).
void RunFrame(World& world, float dt, const FrameEvents* events = nullptr);

}  // namespace Velmora::Platform
