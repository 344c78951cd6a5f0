// Transform: position, rotation and scale of a scene object, and its place in the tree.
//
// Every GameObject has exactly one (it is part of the object, not a component). Local
// values are relative to the parent; world values compose the chain as the 2D affine
//   world = parent · translate(localPosition) · rotateZ(localRotation) · scale(localScale)
// with z carried alongside (world z = parent z + parent z-scale × local z). Rotation is
// in degrees about z, counter-clockwise. The world matrix is cached and recomputed only
// after a change to the transform or one of its ancestors.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform {

class GameObject;
class World;

class Transform {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *object_; }

  // Local values.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);
  void SetLocalScaleX(float x);
  void SetLocalScaleY(float y);
  void SetLocalScaleZ(float z);

  // World values.
  Vec3 position() const;
  void SetPosition(Vec3 worldPosition);
  float rotation() const;  // world degrees: the sum of the chain's local rotations
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;  // product of the chain's local scales (exact without skew)

  Vec3 TransformPoint(Vec3 localPoint) const;
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;
  // Directions: rotation and scale only.
  Vec3 TransformVector(Vec3 localVector) const;
  Vec3 InverseTransformVector(Vec3 worldVector) const;

  // The hierarchy. A null parent makes the object a root of its world. With
  // worldPositionStays the world position, rotation and scale are kept, else the local
  // values. Parenting under one's own descendant (or itself) is refused with a log line.
  // Changing the parent may change activeInHierarchy and run OnEnable/OnDisable.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  const std::vector<Transform*>& children() const { return children_; }
  // Child names separated by "/": "bg/Cost". The first child with each name is taken.
  Transform* Find(std::string_view relativePath) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself, too
  Transform* root();

  // Position among its siblings (the world's roots for a root object).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the sibling range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // The cached world matrix: x' = a·x + c·y + tx, y' = b·x + d·y + ty, z' = zt + zs·z.
  struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, zt = 0, zs = 1;
  };
  const Matrix& worldMatrix() const { return dirty_ ? Recompute() : world_; }

  // Systems that cache world-space data (2D physics) watch the transforms they read: while
  // a transform has watchers, the hook runs each time its world matrix goes stale after
  // having been read (a change to it or to an ancestor, or a new parent). One hook serves
  // the process; the watcher keeps its own list of what to refresh.
  using StaleHook = void (*)(Transform&);
  static void SetStaleHook(StaleHook hook);
  void AddWatcher() { ++watchers_; }
  void RemoveWatcher() {
    if (watchers_ > 0) --watchers_;
  }

  // The renderer leaves a sprite whose own scale has a zero axis alone (it covers nothing
  // whatever its ancestors do) until that scale is written again: after WatchScale, the
  // hook runs once, at the next write of the local scale (SetParent's included). One hook
  // serves the process.
  using ScaleHook = void (*)(Transform&);
  static void SetScaleHook(ScaleHook hook);
  void WatchScale() { scaleWatched_ = true; }

 private:
  friend class GameObject;
  friend class World;
  explicit Transform(GameObject& object) : object_(&object) {}
  void MarkDirty();
  void ScaleWritten();
  const Matrix& Recompute() const;
  std::vector<Transform*>& Siblings() const;
  void Detach();  // from the parent's (or the world's root) list, no hooks

  // What drawing reads every frame comes first, next to the object's layer.
  mutable bool dirty_ = true;
  mutable Matrix world_;
  GameObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec3 localScale_ = Vec3::One();
  mutable float worldRotation_ = 0;
  mutable Vec3 worldScale_ = Vec3::One();
  int watchers_ = 0;
  bool scaleWatched_ = false;
};

}  // namespace Velmora::Platform
