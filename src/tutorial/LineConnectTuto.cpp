/*
 * Loops a tutorial hand that grows at node1, travels to node2, shrinks and starts over. Each phase
 * is one callback on OnUpdateCalled, and HandOver swaps it for the next, so one token is enough to
 * track the subscription. Init starts the loop and either destroy method ends it.
 */
#include "tutorial/LineConnectTuto.h"

#include <algorithm>

#include "core/EventHandler.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace Velmora {

namespace {
const Platform::Vec3 kZero(0, 0, 0);
const Platform::Vec3 kOne(1, 1, 1);
}  // namespace

void LineConnectTuto::Fields(Platform::FieldVisitor& f) {
  f("node1", node1);
  f("node2", node2);
}

void LineConnectTuto::Init() {
  transform().SetLocalScale(kZero);
  if (Platform::Transform* from = node1.Get()) transform().SetPosition(from->position());
  Enter(Phase::ScaleUp);
}

// Adds this frame's share of the phase: 0.02 s of a 0.5 s phase adds 0.04. HandOver sets the sum
// back to 0.
bool LineConnectTuto::Advance(float duration) {
  totalTime = duration;
  currentTime += Platform::Time::DeltaTime() / totalTime;
  return currentTime >= 1;
}

void LineConnectTuto::HandOver(Phase next) {
  // Keeps a hand already marked for destruction from subscribing again.
  if (isDestroy) return;
  Leave();
  currentTime = 0;
  Enter(next);
}

void LineConnectTuto::HandScaleUp() {
  if (!Advance(kScaleSeconds)) {
    transform().SetLocalScale(kZero + (kOne - kZero) * std::clamp(currentTime, 0.0f, 1.0f));
    return;
  }
  HandOver(Phase::Move);
}

void LineConnectTuto::MoveToTarget() {
  if (!Advance(kMoveSeconds)) {
    // Read every frame: a node that moves bends the path towards its new place.
    Platform::Transform* from = node1.Get();
    Platform::Transform* to = node2.Get();
    if (from && to) {
      const Platform::Vec3 p1 = from->position();
      transform().SetPosition(p1 + (to->position() - p1) * std::clamp(currentTime, 0.0f, 1.0f));
    }
    return;
  }
  HandOver(Phase::ScaleDown);
}

void LineConnectTuto::HandScaleDown() {
  if (!Advance(kScaleSeconds)) {
    transform().SetLocalScale(kOne + (kZero - kOne) * std::clamp(currentTime, 0.0f, 1.0f));
    return;
  }
  // The jump back to node1 happens at zero scale, so it is not seen.
  transform().SetLocalScale(kZero);
  if (Platform::Transform* from = node1.Get()) transform().SetPosition(from->position());
  HandOver(Phase::ScaleUp);
}

void LineConnectTuto::DestroyThisObject() {
  isDestroy = true;
  Leave();
  gameObject().world().Destroy(gameObject());
}

// The callback is removed at once, so the hand keeps the scale and place it had reached until the
// delayed destruction.
void LineConnectTuto::DestroyObject() {
  Leave();
  gameObject().world().Destroy(gameObject(), 1.0f);
}

void LineConnectTuto::Enter(Phase phase) {
  phase_ = phase;
  // The callback holds an ObjectRef instead of a bare this, so a call after the hand is gone finds
  // null and returns.
  Platform::ObjectRef<LineConnectTuto> self(this);
  token_ = EventHandler::OnUpdateCalled.Add([self, phase] {
    LineConnectTuto* hand = self.Get();
    if (!hand) return;
    switch (phase) {
      case Phase::ScaleUp: hand->HandScaleUp(); break;
      case Phase::Move: hand->MoveToTarget(); break;
      case Phase::ScaleDown: hand->HandScaleDown(); break;
      case Phase::None: break;
    }
  });
}

// A token of 0 means not subscribed, so a repeated call removes nothing.
void LineConnectTuto::Leave() {
  if (token_ != 0) EventHandler::OnUpdateCalled.Remove(token_);
  token_ = 0;
  phase_ = Phase::None;
}

}  // namespace Velmora
