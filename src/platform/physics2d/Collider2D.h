// Collider2D: the 2D sensor shapes a GameObject can carry, and the overlap reports they
// receive.
//
// Shapes are given in the object's local space (plus `offset`) and follow its world
// transform: position, z rotation and scale (a circle's radius, and an edge's radius,
// scale by the larger absolute x/y scale). There is no collision response: colliders
// only report. A pair reports when at least one of its colliders is on or under an
// object with a Rigidbody2D (see Physics2D.h for when reports arrive).
//
// Shape fields are plain fields. A collider that moves picks up changes to them at the
// next step; one that does not move keeps its place in the broad phase until its
// transform changes or ShapeChanged() is called (scene files, Clone and SetPoints call it).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Callbacks.h"
#include "platform/Math.h"
#include "platform/physics2d/Geometry2D.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class Physics2DSystem;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger = false;
  Vec2 offset;  // local units

  // Reports carry the OTHER collider. Subscribers join with Add() and leave with Remove().
  Callbacks<Collider2D&> onTriggerEnter2D, onTriggerStay2D, onTriggerExit2D;
  Callbacks<Collider2D&> onCollisionEnter2D, onCollisionExit2D;

  // World-space axis-aligned bounds of the shape now, and whether it holds a world point.
  Rect WorldBounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // The shape in world space now.
  virtual void BuildWorldShape(WorldShape& out) const = 0;
  // Tells the broad phase that a shape field changed.
  void ShapeChanged();

  void Fields(FieldVisitor& f) override;  // "enabled", "isTrigger", "offset"
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The larger absolute x/y world scale: how radii scale.
  float RadiusScale() const;
  Vec2 ToWorld(Vec2 local) const;

 private:
  friend class Physics2DSystem;
  int32_t physicsSlot_ = -1;  // its record in the physics system while registered
};

class BoxCollider2D : public Collider2D {
  VELMORA_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};
  void BuildWorldShape(WorldShape& out) const override;
  void Fields(FieldVisitor& f) override;  // + "size"
};

class CircleCollider2D : public Collider2D {
  VELMORA_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;
  void BuildWorldShape(WorldShape& out) const override;
  void Fields(FieldVisitor& f) override;  // + "radius"
};

// Convex polygons only (corners in either winding); see Geometry2D.h.
class PolygonCollider2D : public Collider2D {
  VELMORA_COMPONENT(PolygonCollider2D)
 public:
  std::vector<Vec2> points;  // local
  void BuildWorldShape(WorldShape& out) const override;
  void Fields(FieldVisitor& f) override;  // + "points"
};

// A chain of segments through `points`, each widened by `edgeRadius`.
class EdgeCollider2D : public Collider2D {
  VELMORA_COMPONENT(EdgeCollider2D)
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};  // local
  float edgeRadius = 0;
  void SetPoints(std::vector<Vec2> pts);
  void BuildWorldShape(WorldShape& out) const override;
  void Fields(FieldVisitor& f) override;  // + "points", "edgeRadius"
};

}  // namespace Velmora::Platform
