// The SDL window, its renderer, the event pump and the lifecycle event filter.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/sdl/SdlGraphicsDevice.h"

namespace Velmora::Platform {

namespace {

// Guards the handler, since SDL may run the event filter on another thread than the one that sets
// it.
std::mutex gLifecycleMutex;
std::function<void(LifecycleEvent)> gLifecycleHandler;
// One window at a time, because the event filter and the Screen size are shared by the whole
// process.
std::atomic<bool> gWindowOpen{false};

// The handler is copied under the lock and called outside it, so it may itself call
// SetLifecycleHandler without a deadlock. A handler replaced at that moment can still get this one
// event.
void NotifyLifecycle(LifecycleEvent event) {
  std::function<void(LifecycleEvent)> handler;
  {
    std::lock_guard lock(gLifecycleMutex);
    handler = gLifecycleHandler;
  }
  if (handler) handler(event);
}

// Read in both directions: the filter goes from SDL's type to ours, PostLifecycleEvent from ours
// to SDL's.
constexpr std::pair<Uint32, LifecycleEvent> kLifecycleEvents[] = {
    {SDL_APP_WILLENTERBACKGROUND, LifecycleEvent::WillEnterBackground},
    {SDL_APP_DIDENTERFOREGROUND, LifecycleEvent::DidEnterForeground},
    {SDL_APP_TERMINATING, LifecycleEvent::Terminating},
    {SDL_APP_LOWMEMORY, LifecycleEvent::LowMemory},
};

// Runs as SDL queues each event, which on phones is the only moment the app is sure to get
// before it is suspended or killed. Every event stays in the queue.
int LifecycleFilter(void*, SDL_Event* event) {
  for (auto [type, lifecycle] : kLifecycleEvents) {
    if (event->type == type) NotifyLifecycle(lifecycle);
  }
  return 1;
}

class SdlWindow final : public Window {
 public:
  // The device must exist before UpdateScreenSize, which asks it for the output size.
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
      : window_(window),
        renderer_(renderer),
        device_(std::make_unique<SdlGraphicsDevice>(renderer)) {
    UpdateScreenSize();
    SDL_SetEventFilter(LifecycleFilter, nullptr);
  }

  // Takes things down in the reverse order of opening. The flag falls last, so OpenWindow refuses
  // until everything is gone.
  ~SdlWindow() override {
    SDL_SetEventFilter(nullptr, nullptr);
    device_.reset();  // its textures go before the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    gWindowOpen = false;
  }

  GraphicsDevice& device() override { return *device_; }

  // Empties SDL's queue into `events`, adding to what is there; nothing is reset here.
  void PollEvents(FrameEvents& events) override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, events);
  }

  void SetFullscreen(bool fullscreen) override {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }

  bool fullscreen() const override {
    // The desktop fullscreen value contains the plain fullscreen bit, so this is true for either
    // kind.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  // Goes through SDL's queue like a real event, so the filter calls the handler before
  // SDL_PushEvent returns.
  void PostLifecycleEvent(LifecycleEvent lifecycle) override {
    for (auto [type, known] : kLifecycleEvents) {
      if (known != lifecycle) continue;
      SDL_Event event{};
      event.type = type;
      SDL_PushEvent(&event);
    }
  }

  void PostQuit() override {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }

 private:
  // True only for a new, usable size. A size of zero keeps the last one, so Screen is not set to
  // zero from here.
  bool UpdateScreenSize() {
    int width = 0, height = 0;
    device_->OutputSize(width, height);
    if (width <= 0 || height <= 0) return false;
    // Compared before SetSize, which would otherwise hide the change.
    bool changed = width != Screen::width() || height != Screen::height();
    Screen::SetSize(width, height);
    return changed;
  }

  // Window points to screen pixels: high-DPI scale and the flip to a bottom-left origin.
  Vec2 FromWindowPoint(float x, float y) const {
    // In an 800 by 600 window with 1600 by 1200 pixels both scales are 2, so point (100, 50)
    // becomes (200, 1100).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(windowW, 1));
    float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(windowH, 1));
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
  }

  // SDL gives touches as fractions of the window from the top left: (0.25, 0.1) on 1600 by 1200
  // becomes (400, 1080).
  Vec2 FromTouchPoint(float x, float y) const {
    return {x * static_cast<float>(Screen::width()),
            (1.0f - y) * static_cast<float>(Screen::height())};
  }

  void AddMouse(FrameEvents& events, PointerAction action, int button, float x, float y) {
    PointerEvent p;
    p.source = PointerSource::Mouse;
    p.action = action;
    p.button = button;
    p.position = FromWindowPoint(x, y);
    events.pointers.push_back(p);
  }

  void AddTouch(FrameEvents& events, PointerAction action, const SDL_TouchFingerEvent& finger) {
    PointerEvent p;
    p.source = PointerSource::Touch;
    p.action = action;
    // The finger's id lets a Move or Up be matched to its Down when several fingers are on the
    // screen.
    p.id = static_cast<int64_t>(finger.fingerId);
    p.position = FromTouchPoint(finger.x, finger.y);
    events.pointers.push_back(p);
  }

  void Handle(const SDL_Event& event, FrameEvents& events) {
    switch (event.type) {
      case SDL_QUIT:
        events.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
          // One resize can bring both events; the second finds the size unchanged and leaves the
          // flag as the first set it.
          if (UpdateScreenSize()) events.resized = true;
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          events.quitRequested = true;
        }
        break;
      case SDL_KEYDOWN:
        // A held key repeats; without this, holding F11 would keep switching fullscreen.
        if (event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
          events.backPressed = true;
        } else if (event.key.keysym.sym == SDLK_F11) {
          SetFullscreen(!fullscreen());
        }
        break;
      // SDL also reports touches as mouse events; taking both would count a drag twice.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        AddMouse(events,
                 event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                 event.button.button, static_cast<float>(event.button.x),
                 static_cast<float>(event.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        AddMouse(events, PointerAction::Move, 0, static_cast<float>(event.motion.x),
                 static_cast<float>(event.motion.y));
        break;
      case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // The precise value keeps fractions of a step from smooth wheels and touchpads. A flipped
        // direction is turned back, so the sign means the same on every system, and steps within a
        // frame add up.
        float steps = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        events.wheel += steps;
        break;
      }
      case SDL_FINGERDOWN:
        AddTouch(events, PointerAction::Down, event.tfinger);
        break;
      case SDL_FINGERMOTION:
        AddTouch(events, PointerAction::Move, event.tfinger);
        break;
      case SDL_FINGERUP:
        AddTouch(events, PointerAction::Up, event.tfinger);
        break;
      default:
        break;
    }
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  // Reset by hand in the destructor, since members are destroyed only after its body, when the
  // renderer is already gone.
  std::unique_ptr<SdlGraphicsDevice> device_;
};

// Null only if the software renderer fails too. That path does not ask for vsync.
SDL_Renderer* CreateRenderer(SDL_Window* window, const WindowOptions& options) {
  if (!options.forceSoftware) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) return renderer;
    Log::Write(std::string("render: no accelerated renderer (") + SDL_GetError() +
               "), using the software renderer");
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

// Replaces the previous handler; an empty function turns notifications off.
void SetLifecycleHandler(std::function<void(LifecycleEvent)> handler) {
  std::lock_guard lock(gLifecycleMutex);
  gLifecycleHandler = std::move(handler);
}

std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string* error) {
  // Reads SDL's error at once, so callers run it before their cleanup, whose SDL calls could
  // overwrite the text.
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // Checked before SDL is started, so a refused call has nothing to undo.
  if (gWindowOpen) {
    if (error) *error = "a window is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return fail("cannot start SDL video");
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!window) {
    auto result = fail("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return result;
  }
  SDL_Renderer* renderer = CreateRenderer(window, options);
  if (!renderer) {
    auto result = fail("cannot create a renderer");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return result;
  }
  // Set only after every step has worked, so a failed attempt can be repeated.
  gWindowOpen = true;
  return std::make_unique<SdlWindow>(window, renderer);
}

}  // namespace Velmora::Platform
