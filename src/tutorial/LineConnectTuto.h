// The hand of the first tutorial step: it grows on one node, travels to another as if
// dragging a line, shrinks away and starts again until the player connects a line. Its
// phases ride the game's per-frame callback list, one at a time.
#pragma once

#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

namespace Platform {
class Transform;
}

class LineConnectTuto : public Platform::Component {
  VELMORA_COMPONENT(LineConnectTuto)

 public:
  static constexpr float kScaleSeconds = 0.7f;
  static constexpr float kMoveSeconds = 3.0f;

  Platform::ObjectRef<Platform::Transform> node1;
  Platform::ObjectRef<Platform::Transform> node2;
  float currentTime = 0;
  float totalTime = 3;
  bool isDestroy = false;

  void Fields(Platform::FieldVisitor& f) override;
  void Init();
  void HandScaleUp();
  void MoveToTarget();
  void HandScaleDown();
  void DestroyThisObject();
  void DestroyObject();

  void OnDestroy() override { Leave(); }

  // Which phase is on the per-frame list (tests and the debugger).
  enum class Phase { None, ScaleUp, Move, ScaleDown };
  Phase phase() const { return phase_; }

 private:
  // Advances the running phase; true once it has reached its end this frame.
  bool Advance(float duration);
  // Hands over to `next` unless the hand is going; false when it stays.
  void HandOver(Phase next);
  void Enter(Phase phase);
  void Leave();

  Phase phase_ = Phase::None;
  Platform::Callbacks<>::Token token_ = 0;
};

}  // namespace Velmora
