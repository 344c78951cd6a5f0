/*
 * Steps from idle to ready: Initialize() only records the request, and the next Tick() both makes
 * the SDK ready and, in the same call, runs the listener.
 */
#include "platform/PublisherSdk.h"

#include <utility>

namespace Velmora::Platform {

PublisherSdk& PublisherSdk::Instance() {
  static PublisherSdk sdk;
  return sdk;
}

void PublisherSdk::SetReadyListener(std::function<void()> listener) {
  listener_ = std::move(listener);
  listenerNotified_ = false;
}

void PublisherSdk::Initialize() {
  if (state_ == State::Idle) state_ = State::Initializing;
}

void PublisherSdk::Tick() {
  if (state_ == State::Initializing) state_ = State::Ready;
  if (state_ != State::Ready || listenerNotified_ || !listener_) return;
  // Marked first so that a listener which ticks or re-registers is not re-entered.
  listenerNotified_ = true;
  // Runs a copy because the listener may call SetReadyListener() or Shutdown(), which would
  // replace listener_ while it executes.
  std::function<void()> listener = listener_;
  listener();
}

void PublisherSdk::Shutdown() {
  state_ = State::Idle;
  listener_ = nullptr;
  listenerNotified_ = false;
}

}  // namespace Velmora::Platform
