/*
 * Checks ids against the current world and gives the id of the object behind a pointer, which must
 * not be null.
 */
#include "platform/scene/ObjectRef.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

bool IsAlive(ObjectId id) {
  // The null id is answered without asking for a current world.
  return !id.IsNull() && World::Current().Resolve(id) != nullptr;
}

namespace Detail {
ObjectId OwnerIdOf(const GameObject* object) {
  return object->id();
}
ObjectId OwnerIdOf(const Component* component) {
  return component->gameObject().id();
}
ObjectId OwnerIdOf(const Transform* transform) {
  return transform->gameObject().id();
}
}  // namespace Detail

}  // namespace Velmora::Platform
