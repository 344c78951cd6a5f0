/*
 * Connects a component to its world: SetEnabled decides when a changed flag leads to Enable or
 * Disable, and the routine methods pass the component as the owner of what they start or stop.
 */
#include "platform/scene/Component.h"

#include "platform/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before it is attached to an object, a component only records the flag.
  if (!object_) return;
  World& world = object_->world();
  if (enabled) {
    // During a build, or before Awake, only the flag changes. Disabling tests enabledCalled_
    // instead, so it reaches the world only after a matching OnEnable.
    if (awoken_ && object_->activeInHierarchy() && !enabledCalled_ && !world.building()) {
      world.Enable(*this);
    }
  } else if (enabledCalled_) {
    world.Disable(*this);
  }
}

void Component::Fields(FieldVisitor&) {}

std::string_view Component::TypeName() const {
  return ComponentRegistry::Instance().NameOf(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_ || !object_->activeInHierarchy()) {
    Log::Write("StartRoutine refused: object \"" + (object_ ? object_->name() : std::string()) +
               "\" is inactive");
    return {};
  }
  return Routines::Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
  Routines::Stop(handle);
}

void Component::StopAllRoutines() {
  Routines::StopAll(this);
}

}  // namespace Velmora::Platform
