/*
 * Objects live in numbered slots and are named from outside by index, generation and world serial,
 * so an old id stops resolving once its slot is freed. Components are also listed flat, by
 * concrete type and by frame hook, and the frame passes walk those lists by index. Hooks may add,
 * disable or destroy things in the middle of a walk, so destruction leaves nulls in the lists and
 * EndOfFrame closes the gaps. State flags are set before the hook they stand for, which keeps
 * nested calls from running a hook twice.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/FrameTiming.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/render/WorldGraphics.h"
#include "platform/scene/SceneFile.h"

namespace Velmora::Platform {

namespace {

// Null stands for the default world, which is built on first use.
World* current = nullptr;
uint32_t lastSerial = 0;

// Never destroyed: at exit the statics its components' hooks might touch may be gone.
World& DefaultWorld() {
  static World* world = new World;
  return *world;
}

void CollectPreorder(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectPreorder(child->gameObject(), out);
}

}  // namespace

// One level of a ScratchLists for the time of a walk, handed back empty.
template <class T>
class World::ScratchList {
 public:
  explicit ScratchList(ScratchLists<T>& lists) : lists_(lists) {
    // Levels are held by pointer, so adding one for a nested walk does not move the vector an
    // outer walk still refers to. The first walk takes level 0, a walk started from one of its
    // hooks takes level 1.
    if (lists.depth == lists.levels.size()) lists.levels.push_back(std::make_unique<std::vector<T>>());
    list_ = lists.levels[lists.depth++].get();
  }
  ~ScratchList() {
    // Clearing keeps the capacity for the next walk. Lists must be released in reverse order of
    // taking, since depth alone tells which levels are in use.
    list_->clear();
    --lists_.depth;
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;
  std::vector<T>& operator*() const { return *list_; }

 private:
  ScratchLists<T>& lists_;
  std::vector<T>* list_;
};

World::World() : serial_(++lastSerial) {}

// Each DestroyNow detaches its root, which shortens the list; a root object made by a hook
// meanwhile is picked up by the same loop.
World::~World() {
  while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
  WorldGraphics::Forget(*this);
  if (current == this) current = nullptr;
}

World& World::Current() {
  return current ? *current : DefaultWorld();
}

void World::MakeCurrent(World* world) {
  current = world;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  uint32_t index;
  // A reused slot already had its generation raised when it was freed. If slot 3 was freed at
  // generation 1, the new object is {3, 2} and the old id {3, 1} resolves to nullptr.
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object.reset(new GameObject(*this, std::move(name)));
  GameObject& object = *slot.object;
  object.id_ = ObjectId{index, slot.generation, serial_};
  ++liveObjects_;
  Transform& t = object.transform_;
  // The parent goes in first, because Siblings() depends on it to pick the parent's children or
  // the world's roots.
  t.parent_ = parent;
  t.Siblings().push_back(&t);
  // Written directly, without ActiveChanged: the object has no components yet, so no hook is due.
  object.activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy_;
  return object;
}

GameObject* World::Resolve(ObjectId id) const {
  // An object waiting for destruction still resolves; its id goes dead only when DestroyNow raises
  // the slot's generation.
  if (id.world != serial_ || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.object.get() : nullptr;
}

// ---- lifecycle -------------------------------------------------------------

void World::Register(Component& c) {
  c.creationIndex_ = nextCreationIndex_++;
  // This is the dynamic type, so the component must be fully constructed by now; from a base
  // constructor it would name the base.
  const std::type_index type(typeid(c));
  // The index is the one the push_back below will fill: with 4 buckets, a new type gets 4. The
  // type's frame hooks are read from its first component and serve all later ones.
  auto [it, inserted] = bucketOf_.try_emplace(type, static_cast<uint32_t>(buckets_.size()));
  if (inserted) buckets_.push_back(std::make_unique<Bucket>(Bucket{type, {}, false, c.frameHooks()}));
  Bucket& bucket = *buckets_[it->second];
  if (bucket.hooks.update) {
    c.updateSlot_ = static_cast<uint32_t>(updaters_.size());
    updaters_.push_back(&c);
  }
  if (bucket.hooks.lateUpdate) {
    c.lateSlot_ = static_cast<uint32_t>(lateUpdaters_.size());
    lateUpdaters_.push_back(&c);
  }
  c.bucket_ = it->second;
  c.bucketSlot_ = static_cast<uint32_t>(bucket.items.size());
  bucket.items.push_back(&c);
}

void World::Unregister(Component& c) {
  // Entries are nulled, not erased, so a pass walking the list by index keeps its place and the
  // slot numbers of other components stay right until Compact.
  if (c.updateSlot_ != Component::kNoSlot) updaters_[c.updateSlot_] = nullptr;
  if (c.lateSlot_ != Component::kNoSlot) lateUpdaters_[c.lateSlot_] = nullptr;
  componentHoles_ = true;
  Bucket& bucket = *buckets_[c.bucket_];
  bucket.items[c.bucketSlot_] = nullptr;
  bucket.holes = true;
  if (c.startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), &c, (Component*)nullptr);
}

void World::OnComponentAdded(Component& c) {
  Register(c);
  GameObject& object = c.gameObject();
  // While building or inactive, the component is only registered; RunActivation gives it Awake and
  // OnEnable later.
  if (building_ || !object.activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  // Awake may have switched the object or component off, or off and on again, in which case
  // OnEnable has already run.
  if (object.activeInHierarchy_ && c.enabled_ && !c.enabledCalled_) Enable(c);
}

void World::QueueStart(Component& c) {
  // A component disabled and enabled again before its Start keeps its one queue entry.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

void World::Enable(Component& c) {
  // Set before the hook, so an OnEnable that deactivates its own object gets the matching
  // OnDisable.
  c.enabledCalled_ = true;
  QueueStart(c);
  c.OnEnable();
}

void World::Disable(Component& c) {
  c.enabledCalled_ = false;
  c.OnDisable();
}

void World::RunActivation(GameObject& root) {
  const ScratchList<ObjectId> idList(idLists_);
  std::vector<ObjectId>& ids = *idList;
  {
    // The pointer list is given back before the first hook runs; from there on only ids are held,
    // which can be checked again.
    const ScratchList<GameObject*> orderList(objectLists_);
    std::vector<GameObject*>& order = *orderList;
    CollectPreorder(root, order);
    for (GameObject* o : order) ids.push_back(o->id());
  }
  for (ObjectId id : ids) {
    GameObject* object = Resolve(id);  // a hook may have destroyed it
    if (!object || !object->activeInHierarchy_) continue;
    // The size is read each turn because an Awake may add components. Those already went through
    // OnComponentAdded, so their flags make this loop pass over them.
    for (std::size_t i = 0; i < object->components_.size() && object->activeInHierarchy_; ++i) {
      Component& c = *object->components_[i];
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
      }
      if (object->activeInHierarchy_ && c.enabled_ && !c.enabledCalled_) Enable(c);
    }
  }
}

void World::ActiveChanged(GameObject& object) {
  const ScratchList<GameObject*> changedList(objectLists_);
  std::vector<GameObject*>& changed = *changedList;  // pre-order
  auto propagate = [&changed](auto& self, GameObject& o, bool parentActive) -> void {
    const bool now = o.activeSelf_ && parentActive;
    // An unchanged object ends the descent, as nothing below it can change either. Switching off A
    // with children B (on) and C (off itself) records A and B; C was inactive already and its
    // subtree is not visited.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    changed.push_back(&o);
    for (Transform* child : o.transform_.children_) self(self, child->gameObject(), now);
  };
  const Transform* parent = object.transform_.parent_;
  propagate(propagate, object, !parent || parent->gameObject().activeInHierarchy_);
  // During a build the flags are brought up to date, but the hooks are left to the builder's
  // RunActivation.
  if (changed.empty() || building_) return;
  if (object.activeInHierarchy_) {
    RunActivation(object);
    return;
  }
  for (GameObject* o : changed) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enabledCalled_) Disable(c);
      // Done after OnDisable, so routines started there stop too, and also for components that
      // were not enabled.
      Routines::StopAll(&c);
    }
  }
}

// ---- destruction -----------------------------------------------------------

void World::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  std::vector<GameObject*> subtree;
  CollectPreorder(object, subtree);
  // Marking the descendants makes a later Destroy on one of them return at once; the queued root
  // takes them along.
  for (GameObject* o : subtree) o->destroyPending_ = true;
  pendingDestroy_.push_back(object.id());
}

void World::Destroy(GameObject& object, float delaySeconds) {
  // Written as a negation so that NaN, like zero and negative delays, schedules the object at
  // once.
  if (!(delaySeconds > 0)) {
    Destroy(object);
    return;
  }
  timedDestroy_.push_back({object.id(), Time::TimeSinceStart(), delaySeconds});
}

void World::DestroyImmediate(GameObject& object) {
  DestroyNow(object);
}

void World::DestroyNow(GameObject& object) {
  // Nothing is freed until the hooks of the whole subtree have run, so they can still reach each
  // other's objects. The id is kept because a hook may destroy the object itself.
  const ObjectId id = object.id();
  std::vector<GameObject*> subtree;
  CollectPreorder(object, subtree);
  for (GameObject* o : subtree) o->destroyPending_ = true;
  for (GameObject* o : subtree) {
    const bool wasActive = o->activeInHierarchy_;
    o->activeInHierarchy_ = false;
    if (!wasActive) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enabledCalled_) Disable(c);
    }
  }
  for (GameObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      Routines::StopAll(&c);
      if (c.awoken_) c.OnDestroy();
    }
  }
  if (!Resolve(id)) return;  // a hook destroyed it already
  // Hooks may have added children; take the tree as it is now.
  subtree.clear();
  CollectPreorder(object, subtree);
  // Only the top is detached; the descendants' links disappear along with their objects.
  object.transform_.Detach();
  std::vector<std::unique_ptr<GameObject>> freed;
  freed.reserve(subtree.size());
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    for (auto& c : o->components_) {
      Routines::StopAll(c.get());
      Unregister(*c);
    }
    Slot& slot = slots_[o->id_.index];
    // Generation 0 is skipped on wrap-around, so an id with generation 0 matches no object.
    if (++slot.generation == 0) slot.generation = 1;
    // Ownership moves here so that component destructors run after the tree has left the world's
    // lists; `o` stays valid for the lines below.
    freed.push_back(std::move(slot.object));
    freeSlots_.push_back(o->id_.index);
    --liveObjects_;
  }
  // `freed` goes out of scope: children first, each object deleting its components.
}

void World::BeginFrame() {
  if (timedDestroy_.empty()) return;
  const double now = Time::TimeSinceStart();
  std::vector<ObjectId> due;
  // An object asked for at 10.0 with a delay of 2.5 stays at 12.0 (2.0 elapsed) and is due at 13.0
  // (3.0 elapsed).
  std::erase_if(timedDestroy_, [&](const TimedDestroy& d) {
    if (!Reached(now - d.since, d.delay)) return false;
    due.push_back(d.id);
    return true;
  });
  for (ObjectId id : due) {
    if (GameObject* o = Resolve(id)) Destroy(*o);
  }
}

void World::EndOfFrame() {
  // Hooks may schedule further objects. They land in the emptied list and are destroyed in the
  // next round, within the same frame.
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(pendingDestroy_);
    for (ObjectId id : batch) {
      if (GameObject* o = Resolve(id)) DestroyNow(*o);
    }
  }
  Compact();
}

void World::Compact() {
  if (componentHoles_) {
    std::erase(updaters_, nullptr);
    // Order is kept, but positions shift: [A, null, C] becomes [A, C] and C's slot goes from 2 to
    // 1. With a stale slot, Unregister would null the wrong entry.
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
      updaters_[i]->updateSlot_ = static_cast<uint32_t>(i);
    }
    std::erase(lateUpdaters_, nullptr);
    for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) {
      lateUpdaters_[i]->lateSlot_ = static_cast<uint32_t>(i);
    }
    componentHoles_ = false;
  }
  for (auto& bucket : buckets_) {
    if (!bucket->holes) continue;
    std::erase(bucket->items, nullptr);
    for (std::size_t i = 0; i < bucket->items.size(); ++i) {
      bucket->items[i]->bucketSlot_ = static_cast<uint32_t>(i);
    }
    bucket->holes = false;
  }
}

// ---- frame passes ----------------------------------------------------------

void World::RunStartsAndUpdates() {
  // Nulls must go before the sort, whose comparison dereferences both entries. The queue is in
  // order of enabling, hence the sort.
  std::erase(startQueue_, nullptr);
  std::sort(startQueue_.begin(), startQueue_.end(), [](const Component* a, const Component* b) {
    return a->creationIndex_ < b->creationIndex_;
  });
  const std::size_t starts = startQueue_.size();
  for (std::size_t i = 0; i < starts; ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    startQueue_[i] = nullptr;
    c->startQueued_ = false;
    // One that was disabled meanwhile is queued again by its next OnEnable.
    if (!c->started_ && c->enabledCalled_) {
      // Set before the hook, so a Start that toggles its component does not queue it again.
      c->started_ = true;
      c->Start();
    }
  }
  // Entries queued by the Starts themselves lie past `starts` and stay for the next frame.
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(starts));

  // This count includes components added by the Starts above; started_ is still false for them, so
  // they are passed over.
  const std::size_t count = updaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i];
    if (c && c->started_ && c->enabledCalled_) c->Update();
  }
}

void World::RunLateUpdates() {
  const std::size_t count = lateUpdaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = lateUpdaters_[i];
    if (c && c->started_ && c->enabledCalled_) c->LateUpdate();
  }
}

// ---- lookup ----------------------------------------------------------------

GameObject* World::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const bool absolute = path.front() == '/';
  if (absolute) path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // "/Body/Head/3" splits into "Body" and "Head/3"; "/Body" matches roots only. If the rest is not
  // found under one root, the next root of the same name is tried.
  if (absolute || slash != std::string_view::npos) {
    for (Transform* root : roots_) {
      if (root->gameObject().name() != first) continue;
      if (slash == std::string_view::npos) return &root->gameObject();
      if (Transform* found = root->Find(path.substr(slash + 1))) return &found->gameObject();
    }
    return nullptr;
  }
  for (Transform* root : roots_) {
    if (root->gameObject().name() == path) return &root->gameObject();
  }
  // Each child is searched to the bottom before its next sibling, so a deep match under the first
  // child wins over a direct second child.
  auto search = [path](auto& self, const Transform& t) -> GameObject* {
    for (Transform* child : t.children()) {
      if (child->gameObject().name() == path) return &child->gameObject();
      if (GameObject* found = self(self, *child)) return found;
    }
    return nullptr;
  };
  for (Transform* root : roots_) {
    if (GameObject* found = search(search, *root)) return found;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto search = [tag](auto& self, Transform& t) -> GameObject* {
    // Roots are tested in the same walk, so unlike a bare name in Find, a tagged descendant of the
    // first root comes before the second root.
    if (t.gameObject().tag() == tag) return &t.gameObject();
    for (Transform* child : t.children()) {
      if (GameObject* found = self(self, *child)) return found;
    }
    return nullptr;
  };
  for (Transform* root : roots_) {
    if (GameObject* found = search(search, *root)) return found;
  }
  return nullptr;
}

// ---- copies ----------------------------------------------------------------

GameObject& World::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
  try {
    return SceneFile::Instantiate(*this, objectTemplate, parent, nullptr);
  } catch (const SceneFileError& e) {
    Log::Write(std::string("Instantiate failed: ") + e.what());
    return CreateObject(objectTemplate.label(), parent);
  }
}

GameObject& World::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                               Vec3 localPosition) {
  try {
    return SceneFile::Instantiate(*this, objectTemplate, parent, &localPosition);
  } catch (const SceneFileError& e) {
    Log::Write(std::string("Instantiate failed: ") + e.what());
    GameObject& placeholder = CreateObject(objectTemplate.label(), parent);
    // The placeholder takes the requested position, so the caller can use it like the real object.
    placeholder.transform().SetLocalPosition(localPosition);
    return placeholder;
  }
}

// ---- scoped world ----------------------------------------------------------

ScopedWorld::ScopedWorld() : world_(std::make_unique<World>()), previous_(current) {
  World::MakeCurrent(world_.get());
}

ScopedWorld::~ScopedWorld() {
  // Destroyed while still current, so its OnDestroy hooks resolve references against their own
  // world. A null previous_ brings back the default world.
  world_.reset();
  World::MakeCurrent(previous_);
}

}  // namespace Velmora::Platform
