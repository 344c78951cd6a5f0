// World: the one live scene tree, and the lifecycle of its objects and components.
//
// Lifecycle (deterministic; "in order" means creation order, components of an object in
// the order they were added):
//   - Created active (AddComponent on an active object, Instantiate, Clone, a loaded
//     scene): Awake, then OnEnable if enabled, per component, at once. For a whole tree
//     (Instantiate, Clone, scene load) every object is created and every reference
//     resolved FIRST; then Awake/OnEnable run over the tree depth first, pre-order.
//   - An object that is inactive in hierarchy gets Awake on its first activation.
//   - SetActive(false) (or moving under an inactive parent): OnDisable on every active
//     and enabled component of the subtree, and their routines stop.
//     SetActive(true): Awake if never awoken, then OnEnable, over the subtree.
//   - Component::SetEnabled toggles OnEnable/OnDisable on an active object.
//   - Start runs once, before the component's first Update, in the first
//     RunStartsAndUpdates after it became active and enabled.
//   - Destroy takes effect at EndOfFrame: OnDisable (if active and enabled), OnDestroy
//     (if it was ever awoken), routines stopped, slot freed with a new generation, so
//     ObjectRefs read as empty from then on. Children go with their parent.
//
// The world's steps within the engine's frame (platform/Engine.h, RunFrame):
//   BeginFrame()           delayed destroys that are due are scheduled
//   RunStartsAndUpdates()  pending Starts in creation order, then Update of every active
//                          and enabled component in creation order
//   RunLateUpdates()       LateUpdate likewise
//   EndOfFrame()           scheduled destroys take effect
// Each pass walks the list as it was when the pass began: components added during a
// pass get their Start and Update from the next frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora::Platform {

class World {
 public:
  World();
  // Destroys every object at once, running OnDisable/OnDestroy.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world ObjectRef and IsAlive check against. A default world always exists.
  static World& Current();
  // Makes `world` current; nullptr goes back to the default world.
  static void MakeCurrent(World* world);

  // A new, empty, active object at the end of `parent`'s children (or of the roots).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);

  // Schedules the object and its descendants for destruction at EndOfFrame.
  void Destroy(GameObject& object);
  // The same, after `delaySeconds` of scaled time (checked at BeginFrame).
  void Destroy(GameObject& object, float delaySeconds);
  // Destroys now. Never from a hook of a component of the object being destroyed.
  void DestroyImmediate(GameObject& object);

  // "/Body/Head/3" (or "Body/Head/3") is a path from a root by names. A bare name is
  // looked up among the roots first, then depth first through the tree. The first
  // match in sibling order is taken; inactive objects are found too.
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // The object with this id, or nullptr once it is destroyed or when the id is another
  // world's.
  GameObject* Resolve(ObjectId id) const;
  // Distinct for every world made in this process.
  uint32_t serial() const { return serial_; }
  const std::vector<Transform*>& roots() const { return roots_; }
  std::size_t objectCount() const { return liveObjects_; }

  // A deep copy of `source` (objects, transforms, components through their Fields)
  // placed under `parent` with the source's local values. References inside the copied
  // tree point into the copy; references outside stay as they are.
  GameObject& Clone(const GameObject& source, Transform* parent);
  // A new object tree from a template, under `parent` at `localPosition`. A template
  // whose content is bad yields an empty object named after it, with a log line, so a
  // frame never throws.
  // Without a position the template root keeps its own local values.
  GameObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent);
  GameObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                          Vec3 localPosition);

  // Frame steps; see the banner.
  void BeginFrame();
  void RunStartsAndUpdates();
  void RunLateUpdates();
  void EndOfFrame();

  // Calls f(T&) for every component of type T (or derived) that is active and enabled
  // (or every live one with includeInactive), grouped by concrete type, each group in
  // creation order. Components added during the walk are not visited.
  template <class T, class F>
  void ForEach(F&& f, bool includeInactive = false) {
    static_assert(std::is_base_of_v<Component, T>);
    std::vector<int8_t>& matches = queries_[std::type_index(typeid(T))];
    const std::size_t bucketCount = buckets_.size();
    matches.resize(bucketCount, -1);
    for (std::size_t b = 0; b < bucketCount; ++b) {
      Bucket& bucket = *buckets_[b];
      if (matches[b] < 0) {
        Component* sample = bucket.FirstLive();
        if (!sample) continue;
        matches[b] = dynamic_cast<T*>(sample) ? 1 : 0;
      }
      if (!matches[b]) continue;
      const std::size_t n = bucket.items.size();
      for (std::size_t i = 0; i < n; ++i) {
        Component* c = bucket.items[i];
        if (c && (includeInactive || c->isActiveAndEnabled())) f(*static_cast<T*>(c));
      }
    }
  }

  // While a build scope is open (scene files, templates, Clone) AddComponent runs no
  // hooks; the builder runs them over the finished tree with RunActivation.
  class BuildScope {
   public:
    explicit BuildScope(World& world) : world_(world) { ++world_.building_; }
    ~BuildScope() { --world_.building_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };
  // Awake/OnEnable over `root`'s subtree where they are due (depth first, pre-order).
  void RunActivation(GameObject& root);
  bool building() const { return building_ > 0; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<GameObject> object;
  };
  struct Bucket {
    std::type_index type;
    std::vector<Component*> items;
    bool holes = false;
    FrameHooks hooks;
    Component* FirstLive() const {
      for (Component* c : items) {
        if (c) return c;
      }
      return nullptr;
    }
  };
  struct TimedDestroy {
    ObjectId id;
    double since;  // scaled time when asked
    double delay;
  };

  void Register(Component& component);
  void Unregister(Component& component);
  void OnComponentAdded(Component& component);
  void ActiveChanged(GameObject& object);
  void Enable(Component& component);
  void Disable(Component& component);
  void QueueStart(Component& component);
  void DestroyNow(GameObject& object);
  void Compact();

  uint32_t serial_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::size_t liveObjects_ = 0;
  std::vector<Transform*> roots_;
  // Components whose type has an Update (a LateUpdate), in creation order; null where
  // destroyed.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  bool componentHoles_ = false;
  std::vector<Component*> startQueue_;
  std::vector<std::unique_ptr<Bucket>> buckets_;
  std::unordered_map<std::type_index, uint32_t> bucketOf_;
  std::unordered_map<std::type_index, std::vector<int8_t>> queries_;
  std::vector<ObjectId> pendingDestroy_;
  std::vector<TimedDestroy> timedDestroy_;
  uint64_t nextCreationIndex_ = 1;
  int building_ = 0;
  // Lists reused by the walks of SetActive, one per nesting level (an Awake or OnEnable may
  // set other objects active), so showing and hiding objects allocates only while a list
  // still grows to the largest subtree.
  template <class T>
  struct ScratchLists {
    std::vector<std::unique_ptr<std::vector<T>>> levels;
    std::size_t depth = 0;
  };
  template <class T>
  class ScratchList;
  ScratchLists<GameObject*> objectLists_;
  ScratchLists<ObjectId> idLists_;
};

// Makes a fresh world current for its lifetime, then restores the previous one (tests).
class ScopedWorld {
 public:
  ScopedWorld();
  ~ScopedWorld();
  ScopedWorld(const ScopedWorld&) = delete;
  ScopedWorld& operator=(const ScopedWorld&) = delete;
  World& world() { return *world_; }
  World* operator->() { return world_.get(); }

 private:
  std::unique_ptr<World> world_;
  World* previous_;
};

}  // namespace Velmora::Platform
