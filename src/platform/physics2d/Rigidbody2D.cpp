/*
 * Forwards a body's enabling and disabling to the physics system, and carries its enabled state
 * and isKinematic through the field visitor.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include "platform/physics2d/Physics2DSystem.h"

namespace Velmora::Platform {

void Rigidbody2D::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  if (f.reading()) SetEnabled(on);
  f("isKinematic", isKinematic);
}

void Rigidbody2D::OnEnable() {
  Physics2DSystem::Instance().BodyEnabled(*this);
}

void Rigidbody2D::OnDisable() {
  Physics2DSystem::Instance().BodyDisabled(*this);
}

}  // namespace Velmora::Platform
