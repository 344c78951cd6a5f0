/*
 * Converts between world, screen and viewport coordinates for an unrotated orthographic view, and
 * picks the main camera. Everything derives from the transform's position, orthographicSize and
 * the current screen size, read anew on each call, so results follow a resize or a move at once.
 * Viewport conversions to and from world go by way of screen space.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

namespace {
// A zero or negative size would divide by zero; the view just becomes very small.
constexpr float kMinOrthographicSize = 1e-4f;

Vec2 ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

void Camera::Fields(FieldVisitor& f) {
  f("orthographicSize", orthographicSize);
  f("backgroundColor", backgroundColor);
  f("clearFlags", clearFlags);
  f("depth", depth);
  f("cullingMask", cullingMask);
}

Camera* Camera::Main() {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  World::Current().ForEach<Camera>([&](Camera& camera) {
    // False while no candidate is held, so the first camera visited is taken; after that the
    // lowest creation index wins, whatever order the world visits them in.
    const auto earlier = [](Camera* a, Camera& b) {
      return a && a->creationIndex() < b.creationIndex();
    };
    if (!earlier(first, camera)) first = &camera;
    if (camera.gameObject().CompareTag("MainCamera") && !earlier(tagged, camera)) {
      tagged = &camera;
    }
  });
  return tagged ? tagged : first;
}

float Camera::aspect() const {
  Vec2 screen = ScreenSize();
  return screen.x / screen.y;
}

// The height alone sets the scale, on both axes: size 5 on a screen 1000 pixels high shows 10
// units, so 100 pixels per unit.
float Camera::pixelsPerUnit() const {
  return ScreenSize().y / (2 * std::max(orthographicSize, kMinOrthographicSize));
}

Vec2 Camera::viewSize() const {
  float height = 2 * std::max(orthographicSize, kMinOrthographicSize);
  return {height * aspect(), height};
}

Rect Camera::viewRect() const {
  Vec2 size = viewSize();
  Vec3 center = transform().position();
  return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

// The camera's position lands on the screen's centre. With 100 pixels per unit, a 1600 by 1000
// screen and the camera at (2, 1), world (3, 1) gives (900, 500).
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 eye = transform().position();
  const Vec2 screen = ScreenSize();
  const float ppu = pixelsPerUnit();
  return {(world.x - eye.x) * ppu + screen.x / 2, (world.y - eye.y) * ppu + screen.y / 2,
          world.z - eye.z};
}

// Exact inverse of WorldToScreenPoint up to rounding, so point.z must be a distance from the
// camera, not a world z.
Vec3 Camera::ScreenToWorldPoint(Vec3 point) const {
  const Vec3 eye = transform().position();
  const Vec2 screen = ScreenSize();
  const float ppu = pixelsPerUnit();
  return {(point.x - screen.x / 2) / ppu + eye.x, (point.y - screen.y / 2) / ppu + eye.y,
          eye.z + point.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 point) const {
  const Vec2 screen = ScreenSize();
  return {point.x / screen.x, point.y / screen.y, point.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Vec2 screen = ScreenSize();
  return {viewport.x * screen.x, viewport.y * screen.y, viewport.z};
}

}  // namespace Velmora::Platform
