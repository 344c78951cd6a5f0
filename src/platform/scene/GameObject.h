// GameObject: a node of the scene tree. It has a name, a tag, a layer, an active flag,
// a Transform (its place in the tree) and the components it owns.
//
// Objects are made and destroyed through their World (World::CreateObject, Instantiate,
// Clone, Destroy); the World owns them. Hold them across frames with ObjectRef.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Transform.h"

namespace Velmora::Platform {

class World;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs Awake (first activation) / OnEnable, or OnDisable, over the affected subtree.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  // Destroy was called; the object still exists until the end of the frame.
  bool destroyPending() const { return destroyPending_; }
  // "/Body/Head/3": the names from the root down.
  std::string Path() const;
  // The template this object was instantiated from by a scene file (saved back as a
  // template reference); empty otherwise.
  const std::string& templateSource() const { return templateSource_; }
  void SetTemplateSource(std::string assetPath) { templateSource_ = std::move(assetPath); }
  // Kept when SceneManager replaces the scene.
  bool keepOnSceneLoad() const { return keepOnSceneLoad_; }
  void SetKeepOnSceneLoad(bool keep) { keepOnSceneLoad_ = keep; }

  // Adds a component. On an object active in hierarchy its Awake and (if enabled)
  // OnEnable run before this returns; Start runs before its first Update.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& component = *owned;
    Attach(std::move(owned));
    return component;
  }
  // Adds a component by registered type name; nullptr (and a log line) if unknown.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* p = dynamic_cast<T*>(c.get())) found.push_back(p);
    }
    return found;
  }
  // This object first, then its descendants depth first in child order. Inactive
  // objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  GameObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* p = dynamic_cast<T*>(c.get())) found.push_back(p);
    }
    for (Transform* child : transform_.children()) {
      child->gameObject().CollectInChildren(found, includeInactive);
    }
  }

  World* world_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string templateSource_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool keepOnSceneLoad_ = false;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Velmora::Platform
