// Publisher SDK: the local stand-in that starts the game.
//
// The loader registers a ready listener and calls Initialize(); the SDK reports
// ready on the next frame. The engine calls Tick() once per frame.
#pragma once

#include <functional>

namespace Velmora::Platform {

class PublisherSdk {
 public:
  // The process-wide SDK the engine ticks.
  static PublisherSdk& Instance();

  // Replaces the listener. It is called once, on the first Tick at which the SDK
  // is ready, also when it is registered after the SDK became ready.
  void SetReadyListener(std::function<void()> listener);
  // Starts initialising; calls after the first are ignored.
  void Initialize();
  void Tick();
  bool IsReady() const { return state_ == State::Ready; }
  // Back to the state before Initialize, with no listener.
  void Shutdown();

 private:
  enum class State { Idle, Initializing, Ready };
  State state_ = State::Idle;
  std::function<void()> listener_;
  bool listenerNotified_ = false;
};

}  // namespace Velmora::Platform
