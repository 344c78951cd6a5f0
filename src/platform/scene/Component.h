// Component: a piece of behaviour or data attached to a GameObject.
//
// Derive from Component, override the hooks you need and list the fields a scene file
// may set in Fields(). The World calls the hooks; the order is written down in World.h.
// A component lives exactly as long as its object: components are never removed or
// destroyed alone, which is what makes ObjectRef's owner check sufficient.
//
//   class Spinner : public Platform::Component {
//    public:
//     VELMORA_COMPONENT(Spinner)
//     float speed = 90;
//     void Fields(Platform::FieldVisitor& f) override { f("speed", speed); }
//     void Update() override;
//   };
//
// Register the type (ComponentRegistry) so that scene files and Clone can create it.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/Routine.h"
#include "platform/scene/FieldVisitor.h"

namespace Velmora::Platform {

class GameObject;
class Transform;
class World;

// Which per-frame hooks a concrete component type overrides: the world calls only those,
// so the many components without an Update cost nothing per frame.
struct FrameHooks {
  bool update = true;
  bool lateUpdate = true;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  // Runs OnEnable / OnDisable when the change takes effect (object active in hierarchy).
  void SetEnabled(bool enabled);
  // True between OnEnable and OnDisable: enabled, on an object active in hierarchy.
  bool isActiveAndEnabled() const { return enabledCalled_; }

  // Lifecycle hooks (see World.h for when each runs). All default to nothing.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // The fields a scene file may set, listed once; used to load, save and clone.
  virtual void Fields(FieldVisitor& fields);
  // The registered type name ("BodyPart"); VELMORA_COMPONENT supplies it, otherwise
  // the registry is asked. Empty for an unregistered type.
  virtual std::string_view TypeName() const;

  // Routines owned by this component: they stop when its object is deactivated or
  // destroyed. Starting one on an inactive object is refused (log line, null handle).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Decided once per concrete type, when its first component joins the world.
  // VELMORA_COMPONENT answers for its own class; any other type (a class derived from one
  // without the macro) is taken to override both.
  virtual FrameHooks frameHooks() const { return {}; }

  // Increasing with each component created in the world: the lifecycle order.
  uint64_t creationIndex() const { return creationIndex_; }

 private:
  friend class GameObject;
  friend class World;

  GameObject* object_ = nullptr;
  uint64_t creationIndex_ = 0;
  uint32_t bucket_ = 0;      // the world's per-type list it sits in
  uint32_t bucketSlot_ = 0;  // its index there
  uint32_t updateSlot_ = kNoSlot;  // its index in the world's Update list, if on it
  uint32_t lateSlot_ = kNoSlot;    // and in its LateUpdate list
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace Velmora::Platform

// Supplies TypeName() for a component class: VELMORA_COMPONENT(BodyPart).
#define VELMORA_COMPONENT(ClassName)                        \
 public:                                                    \
  static constexpr std::string_view kTypeName = #ClassName; \
  std::string_view TypeName() const override {              \
    return kTypeName;                                       \
  }                                                         \
  ::Velmora::Platform::FrameHooks frameHooks() const override { \
    using Hook = void (::Velmora::Platform::Component::*)();    \
    if (typeid(*this) != typeid(ClassName)) return {};          \
    return {!std::is_same_v<decltype(&ClassName::Update), Hook>, \
            !std::is_same_v<decltype(&ClassName::LateUpdate), Hook>}; \
  }
