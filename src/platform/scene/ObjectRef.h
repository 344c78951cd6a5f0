// ObjectRef<T>: a non-owning, checked reference to a scene object or to one of its parts.
//
// T is GameObject, Transform, or a class derived from Component. The reference holds
// the owner object's ObjectId (index + generation) and the T*. It reads as empty once
// the owner is destroyed, that is after the end of the frame in which Destroy was
// called, and a later object in the same slot does not revive it (new generation).
//
// Components and transforms are never destroyed alone, only with their object, so the
// owner's generation is the whole check. Use Get() (or the bool test) before each use
// in code that runs across frames; operator-> or operator* on an empty or dead reference
// is a bug and asserts (platform/Assert.h).
//
// The reference checks against World::Current(), the one live scene tree; the id names its
// world, so a reference kept from an earlier world reads as dead.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/Assert.h"
#include "platform/scene/ObjectId.h"

namespace Velmora::Platform {

class GameObject;
class Component;
class Transform;

namespace Detail {
ObjectId OwnerIdOf(const GameObject* object);
ObjectId OwnerIdOf(const Component* component);
ObjectId OwnerIdOf(const Transform* transform);
}  // namespace Detail

template <class T>
class ObjectRef {
 public:
  using element_type = T;

  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(T* target) : id_(target ? Detail::OwnerIdOf(target) : ObjectId{}), ptr_(target) {}
  ObjectRef(T& target) : ObjectRef(&target) {}

  // ObjectRef<Derived> converts to ObjectRef<Base>.
  template <class U>
  requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
      ObjectRef(const ObjectRef<U>& other)
      : id_(other.id_), ptr_(other.ptr_) {}

  // The target, or nullptr when empty or destroyed.
  T* Get() const { return ptr_ && IsAlive(id_) ? ptr_ : nullptr; }
  // Only on a reference known to be alive: an empty or dead one asserts.
  T* operator->() const {
    T* target = Get();
    VELMORA_ASSERT(target, "ObjectRef used while empty or dead");
    return target;
  }
  T& operator*() const {
    T* target = Get();
    VELMORA_ASSERT(target, "ObjectRef used while empty or dead");
    return *target;
  }
  explicit operator bool() const { return Get() != nullptr; }

  // The owner object's id (null for an empty reference), alive or not.
  ObjectId id() const { return id_; }
  void Reset() { *this = ObjectRef(); }

  // Two references are equal when they were made from the same target; a destroyed
  // target still compares equal to itself. Compare with nullptr to ask "empty or dead".
  bool operator==(const ObjectRef& other) const { return id_ == other.id_ && ptr_ == other.ptr_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class ObjectRef;
  ObjectId id_;
  T* ptr_ = nullptr;
};

// A listener that calls `Method` on `target` while `target` lives and does nothing once it
// is gone, for callback lists, buttons and timers that may outlive the component that
// registered with them. Whatever the list passes is handed on to the method:
//   closeButton->onClick.AddListener(WhileAlive<&Panel::Close>(*this));
template <auto Method, class T>
auto WhileAlive(T& target) {
  return [self = ObjectRef<T>(&target)](auto&&... args) {
    if (T* alive = self.Get()) (alive->*Method)(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace Velmora::Platform
