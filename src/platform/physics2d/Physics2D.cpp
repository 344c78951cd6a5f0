/*
 * Forwards each free function to the single Physics2DSystem instance, which holds the colliders,
 * pairs and counters, so callers depend on this small interface and not on that class.
 */
#include "platform/physics2d/Physics2D.h"

#include "platform/physics2d/Physics2DSystem.h"

namespace Velmora::Platform::Physics2D {

Collider2D* OverlapPoint(Vec2 worldPoint, int layerMask) {
  return Physics2DSystem::Instance().OverlapPoint(worldPoint, layerMask);
}

void OverlapPointAll(Vec2 worldPoint, std::vector<Collider2D*>& out, int layerMask) {
  Physics2DSystem::Instance().OverlapPointAll(worldPoint, out, layerMask);
}

void Step() {
  Physics2DSystem::Instance().Step();
}

void Reset() {
  Physics2DSystem::Instance().Reset();
}

const StepStats& lastStepStats() {
  return Physics2DSystem::Instance().stats();
}

}  // namespace Velmora::Platform::Physics2D
