// Camera: the orthographic view of the world.
//
// It looks down the z axis from its transform's position (rotation and scale are not
// used); orthographicSize is half the view's height in world units, and the width
// follows the screen's aspect. Points come in three spaces:
//   world     scene coordinates;
//   screen    renderer pixels, origin at the bottom-left corner, y up; z is the distance
//             in front of the camera (world z − camera z);
//   viewport  0..1 across the view, origin bottom-left; z as for screen.
// Conversions read the current Screen size, so they work without a window.
#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace Velmora::Platform {

class Camera : public Component {
  VELMORA_COMPONENT(Camera)

 public:
  enum class ClearFlags { SolidColor = 0, Nothing = 1 };

  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
  ClearFlags clearFlags = ClearFlags::SolidColor;
  float depth = 0;       // cameras draw in increasing depth
  int cullingMask = -1;  // bit n set: draws objects on layer n

  void Fields(FieldVisitor& f) override;

  // The enabled camera tagged "MainCamera" (the first created), else the first enabled
  // camera, else nullptr.
  static Camera* Main();

  float aspect() const;         // screen width / height
  float pixelsPerUnit() const;  // screen pixels per world unit
  Vec2 viewSize() const;        // world units across and up
  Rect viewRect() const;        // the world rectangle in view
  // Whether cullingMask includes the layer.
  bool Draws(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
  }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
};

}  // namespace Velmora::Platform
