/*
 * Turns each object's local position, rotation and scale into a cached world matrix and edits its
 * place in the tree. Setters store a value and mark the transform and its descendants stale;
 * nothing is computed until a reader calls worldMatrix(), which first brings the parent up to
 * date. World-space setters convert into the parent's space and then go through the local setters.
 * Tree edits work on one sibling list, either the parent's children or the world's roots. Two
 * process-wide hooks tell other systems when a watched matrix goes stale or a watched scale is
 * written.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

namespace {

// Exact values at quarter turns, so a 90° rotation does not leave 6e-17 in positions.
void CosSin(float degrees, float& c, float& s) {
  // fmod keeps the sign, so negative angles are shifted up by a turn before the exact tests: -90
  // becomes 270 and gives c = 0, s = -1; 450 becomes 90.
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0) d += 360.0;
  if (d == 0) {
    c = 1, s = 0;
  } else if (d == 90) {
    c = 0, s = 1;
  } else if (d == 180) {
    c = -1, s = 0;
  } else if (d == 270) {
    c = 0, s = -1;
  } else {
    double r = d * std::numbers::pi / 180.0;
    c = static_cast<float>(std::cos(r));
    s = static_cast<float>(std::sin(r));
  }
}

// A zero divisor returns the value unchanged, so a child put under a parent of zero scale keeps
// finite numbers.
float SafeDivide(float value, float by) {
  return by != 0 ? value / by : value;
}

Transform::StaleHook staleHook = nullptr;
Transform::ScaleHook scaleHook = nullptr;

}  // namespace

void Transform::SetStaleHook(StaleHook hook) {
  staleHook = hook;
}

void Transform::SetScaleHook(ScaleHook hook) {
  scaleHook = hook;
}

void Transform::ScaleWritten() {
  if (!scaleWatched_) return;
  // Cleared before the call so that the hook can arm the watch again. In SetLocalScale the hook
  // runs before MarkDirty: it sees the new local scale, but worldMatrix() may still return the old
  // matrix.
  scaleWatched_ = false;
  if (scaleHook) scaleHook(*this);
}

void Transform::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  ScaleWritten();
  MarkDirty();
}

void Transform::SetLocalScaleX(float x) {
  SetLocalScale({x, localScale_.y, localScale_.z});
}
void Transform::SetLocalScaleY(float y) {
  SetLocalScale({localScale_.x, y, localScale_.z});
}
void Transform::SetLocalScaleZ(float z) {
  SetLocalScale({localScale_.x, localScale_.y, z});
}

void Transform::MarkDirty() {
  // A dirty transform's descendants are dirty already (a child is cleaned only after its
  // parent), so the walk stops there.
  if (dirty_) return;
  dirty_ = true;
  // Reached only on the change from clean to stale, so ten writes without a read in between call
  // the hook once.
  if (watchers_ > 0 && staleHook) staleHook(*this);
  for (Transform* child : children_) child->MarkDirty();
}

const Transform::Matrix& Transform::Recompute() const {
  float c, s;
  CosSin(localRotation_, c, s);
  Matrix local;
  local.a = c * localScale_.x;
  local.b = s * localScale_.x;
  local.c = -s * localScale_.y;
  local.d = c * localScale_.y;
  local.tx = localPosition_.x;
  local.ty = localPosition_.y;
  local.zt = localPosition_.z;
  local.zs = localScale_.z;
  if (parent_) {
    // This call also refreshes the parent's worldRotation_ and worldScale_, which are read
    // directly below, and keeps the rule that a clean transform has clean ancestors.
    const Matrix& p = parent_->worldMatrix();
    world_.a = p.a * local.a + p.c * local.b;
    world_.b = p.b * local.a + p.d * local.b;
    world_.c = p.a * local.c + p.c * local.d;
    world_.d = p.b * local.c + p.d * local.d;
    // With a parent at (10, 0), turned 90° and scaled by 2, p.a = 0, p.b = 2, p.c = -2 and p.d =
    // 0, so local (1, 0) lands at (10, 2).
    world_.tx = p.a * local.tx + p.c * local.ty + p.tx;
    world_.ty = p.b * local.tx + p.d * local.ty + p.ty;
    world_.zt = p.zt + p.zs * local.zt;
    world_.zs = p.zs * local.zs;
    worldRotation_ = parent_->worldRotation_ + localRotation_;
    worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
  return world_;
}

Vec3 Transform::position() const {
  const Matrix& m = worldMatrix();
  return {m.tx, m.ty, m.zt};
}

void Transform::SetPosition(Vec3 worldPosition) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

float Transform::rotation() const {
  // Called for its side effect: worldRotation_ is current only once the matrix is.
  worldMatrix();
  return worldRotation_;
}

void Transform::SetRotation(float worldDegrees) {
  SetLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
  worldMatrix();
  return worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  const Matrix& m = worldMatrix();
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, m.zt + m.zs * p.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  const Matrix& m = worldMatrix();
  return InverseTransformVector({p.x - m.tx, p.y - m.ty, p.z - m.zt});
}

Vec3 Transform::TransformVector(Vec3 v) const {
  const Matrix& m = worldMatrix();
  return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y, m.zs * v.z};
}

Vec3 Transform::InverseTransformVector(Vec3 v) const {
  const Matrix& m = worldMatrix();
  const float det = m.a * m.d - m.b * m.c;
  if (det == 0) return {0, 0, SafeDivide(v.z, m.zs)};  // collapsed by a zero scale
  // Inverse of the 2x2 part. With a = 0, b = 2, c = -2, d = 0 the determinant is 4, and the vector
  // (0, 2) goes back to (1, 0).
  return {(m.d * v.x - m.c * v.y) / det, (-m.b * v.x + m.a * v.y) / det,
          m.zs != 0 ? v.z / m.zs : 0.0f};
}

// The result depends on parent_, so a move must detach while the old parent is still set and
// append after the new one is.
std::vector<Transform*>& Transform::Siblings() const {
  return parent_ ? parent_->children_ : object_->world().roots_;
}

void Transform::Detach() {
  auto& siblings = Siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Write("SetParent refused: \"" + object_->name() + "\" cannot go under its own subtree");
    return;
  }
  // Read before detaching, since they depend on the old parent. The reads also leave this
  // transform clean, so the MarkDirty below gets past its early return.
  const Vec3 worldPosition = position();
  const float worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  Detach();
  parent_ = parent;
  Siblings().push_back(this);
  if (worldPositionStays) {
    const float parentRotation = parent ? parent->rotation() : 0.0f;
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3::One();
    // A world rotation of 90 under a parent at 30 becomes 60 locally; a world scale of 3 under a
    // parent scale of 2 becomes 1.5.
    localRotation_ = worldRotation - parentRotation;
    localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                   SafeDivide(worldScale.z, parentScale.z)};
    localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    ScaleWritten();
  }
  MarkDirty();
  // Comes last because it can run component hooks, which should see the finished move.
  object_->world().ActiveChanged(*object_);
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

// Walks one name per round and skips empty ones, so "bg//Cost" equals "bg/Cost" and an empty path
// yields this transform. There is no backtracking: if the first "bg" has no "Cost", a second "bg"
// is not tried.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->object_->name() == name) {
        next = child;
        break;
      }
    }
    at = next;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = Siblings();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The range is taken after removal: among four siblings three remain, so index 10 becomes 3, the
  // last place.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The size still counts this transform, so the index is one too high and relies on the clamp.
  SetSiblingIndex(static_cast<int>(Siblings().size()));
}

}  // namespace Velmora::Platform
