// The game's window: opens it with a renderer, pumps its events once a frame and reports the
// app lifecycle. Headless runs open no window; everything else in the engine works without
// one. The SDL implementation lives in platform/sdl.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform {

class GraphicsDevice;

struct WindowOptions {
  int width = 540;  // window size in screen points (portrait by default)
  int height = 960;
  std::string title = "Velmora";
  bool resizable = true;
  bool vsync = true;
  bool forceSoftware = false;  // skip the accelerated renderer
};

enum class PointerSource { Mouse, Touch };
enum class PointerAction { Down, Move, Up, Cancel };

// One raw pointer event as it came from the system, for the input layer.
struct PointerEvent {
  PointerSource source = PointerSource::Mouse;
  PointerAction action = PointerAction::Move;
  int64_t id = 0;  // finger id for touches; 0 for the mouse
  int button = 0;  // mouse button (1 left, 2 middle, 3 right); 0 for moves and touches
  // Renderer pixels, origin at the bottom left, y up: already a screen point.
  Vec2 position;
};

// Everything one pump gathered. The loop clears it at the start of each frame.
struct FrameEvents {
  bool quitRequested = false;  // window closed or the system asked to quit
  bool resized = false;        // output size changed; Screen already has the new size
  bool backPressed = false;    // Esc on desktop, the back key on phones
  float wheel = 0;             // vertical wheel steps this frame, positive away from the user
  std::vector<PointerEvent> pointers;

  void Clear() { *this = FrameEvents{}; }
};

enum class LifecycleEvent { WillEnterBackground, DidEnterForeground, Terminating, LowMemory };

class Window {
 public:
  virtual ~Window() = default;
  virtual GraphicsDevice& device() = 0;
  // Appends what happened since the last call. F11 toggles fullscreen here directly.
  virtual void PollEvents(FrameEvents& events) = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool fullscreen() const = 0;

  // Queue an event as the system would, through the same path (the lifecycle handler runs
  // before this returns; the quit shows in the next PollEvents). For tests and scripts.
  virtual void PostLifecycleEvent(LifecycleEvent event) = 0;
  virtual void PostQuit() = 0;
};

// Opens the window and its renderer: accelerated with vsync, else the software renderer.
// Sets Screen to the renderer's output size. Returns nullptr and fills `error` on failure.
// Only one window exists at a time.
std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string* error);

// Called when the system is about to suspend or end the app (from SDL's event filter, maybe
// on another thread, before the main loop sees the event: on phones the loop may never run
// again, so the handler saves what must survive). Replaces any previous handler; an empty
// one removes it. Takes effect once a window is open.
void SetLifecycleHandler(std::function<void(LifecycleEvent)> handler);

}  // namespace Velmora::Platform
