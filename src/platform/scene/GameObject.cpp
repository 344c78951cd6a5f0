/*
 * Implements the parts of a scene object that need its world or the component registry. Both
 * AddComponent forms end in Attach, and changes are stored before the world is told of them. The
 * Detail functions let FieldVisitor's templates work with a GameObject that is only forward
 * declared there.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->ActiveChanged(*this);
}

std::string GameObject::Path() const {
  std::vector<const std::string*> names;
  for (const Transform* t = &transform_; t; t = t->parent())
    names.push_back(&t->gameObject().name_);
  std::string path;
  // Names were gathered from this object upwards, so "3", "Head", "Body" is walked backwards.
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + **it;
  return path;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  std::unique_ptr<Component> component = ComponentRegistry::Instance().Create(typeName);
  if (!component) {
    Log::Write("AddComponent: unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  // Taken before the move, which leaves the unique_ptr empty.
  Component* added = component.get();
  Attach(std::move(component));
  return added;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.object_ = this;
  components_.push_back(std::move(component));
  // Comes last, so the world sees a component that already has its owner and its place in the
  // list.
  world_->OnComponentAdded(added);
}

namespace Detail {
Transform* TransformOf(GameObject* object) {
  return &object->transform();
}
std::size_t ComponentCount(const GameObject* object) {
  return object->components().size();
}
// The index is not checked: it must be below ComponentCount.
Component* ComponentAt(const GameObject* object, std::size_t index) {
  return object->components()[index].get();
}
GameObject* ObjectOf(ObjectId id) {
  return World::Current().Resolve(id);
}
}  // namespace Detail

}  // namespace Velmora::Platform
