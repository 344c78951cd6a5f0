/*
 * Turns each collider's local fields into a world-space shape and keeps the physics system told of
 * its life and changes. Enabling registers the collider and disabling unregisters it. Bounds and
 * point queries build a fresh shape through the virtual BuildWorldShape, so they follow the
 * current fields and transform without waiting for a step.
 */
#include "platform/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics2d/Physics2DSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Velmora::Platform {

// The derived part is already gone here, so nothing reached from this call may use
// BuildWorldShape.
Collider2D::~Collider2D() {
  // The world disables a collider before destroying it; this only covers a collider
  // destroyed some other way.
  Physics2DSystem::Instance().Unregister(*this);
}

void Collider2D::ShapeChanged() {
  Physics2DSystem::Instance().ShapeChanged(*this);
}

void Collider2D::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  // The flag goes through a local, and only a reading visitor writes it back.
  if (f.reading()) SetEnabled(on);
  f("isTrigger", isTrigger);
  f("offset", offset);
  if (f.reading()) ShapeChanged();
}

void Collider2D::OnEnable() {
  Physics2DSystem::Instance().Register(*this);
}

void Collider2D::OnDisable() {
  Physics2DSystem::Instance().Unregister(*this);
}

Rect Collider2D::WorldBounds() const {
  WorldShape shape;
  BuildWorldShape(shape);
  return shape.bounds;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  WorldShape shape;
  BuildWorldShape(shape);
  return ShapeContains(shape, worldPoint);
}

// Keeps a circle round under uneven scale: scale (2, -3) gives 3, so radius 0.5 becomes 1.5.
float Collider2D::RadiusScale() const {
  const Vec3 scale = transform().lossyScale();
  return std::max(std::abs(scale.x), std::abs(scale.y));
}

// The offset is added before the transform, so it turns and scales with the object.
Vec2 Collider2D::ToWorld(Vec2 local) const {
  return transform().TransformPoint(Vec3(local + offset)).xy();
}

void BoxCollider2D::BuildWorldShape(WorldShape& out) const {
  const float hx = std::abs(size.x) / 2, hy = std::abs(size.y) / 2;
  out.kind = WorldShape::Kind::Polygon;
  out.radius = 0;
  // Size (2, 1) with offset (3, 0) spans local x 2 to 4 and y -0.5 to 0.5.
  out.points.assign({ToWorld({-hx, -hy}), ToWorld({hx, -hy}), ToWorld({hx, hy}), ToWorld({-hx, hy})});
  out.ComputeBounds();
}

void BoxCollider2D::Fields(FieldVisitor& f) {
  Collider2D::Fields(f);
  f("size", size);
}

void CircleCollider2D::BuildWorldShape(WorldShape& out) const {
  out.kind = WorldShape::Kind::Circle;
  // `out` may hold an earlier shape, so its old corners are dropped.
  out.points.clear();
  out.center = ToWorld({0, 0});
  out.radius = std::abs(radius) * RadiusScale();
  out.ComputeBounds();
}

void CircleCollider2D::Fields(FieldVisitor& f) {
  Collider2D::Fields(f);
  f("radius", radius);
}

void PolygonCollider2D::BuildWorldShape(WorldShape& out) const {
  out.kind = WorldShape::Kind::Polygon;
  out.radius = 0;
  out.points.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) out.points[i] = ToWorld(points[i]);
  out.ComputeBounds();
}

void PolygonCollider2D::Fields(FieldVisitor& f) {
  Collider2D::Fields(f);
  f("points", points);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> pts) {
  points = std::move(pts);
  ShapeChanged();
}

void EdgeCollider2D::BuildWorldShape(WorldShape& out) const {
  out.kind = WorldShape::Kind::Chain;
  // Points take the full transform, but the radius takes only the larger scale.
  out.radius = std::abs(edgeRadius) * RadiusScale();
  out.points.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) out.points[i] = ToWorld(points[i]);
  out.ComputeBounds();
}

void EdgeCollider2D::Fields(FieldVisitor& f) {
  Collider2D::Fields(f);
  f("points", points);
  f("edgeRadius", edgeRadius);
}

}  // namespace Velmora::Platform
