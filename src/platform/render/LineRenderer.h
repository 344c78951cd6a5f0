// LineRenderer: a polyline drawn in the world as a band `width` world units wide, painted
// with a LineMaterial and tinted by the graphic's color.
//
// With useWorldSpace the positions are world points; without it they are in the object's
// local space and follow its transform, while the width stays in world units: a one-unit
// template line along +x, rotated and scaled in x, grows in length but not in thickness.
// Lines whose band lies off screen are skipped before any triangle is made.
#pragma once

#include <vector>

#include "platform/render/Graphic.h"
#include "platform/render/LineMaterial.h"

namespace Velmora::Platform {

class LineRenderer : public Graphic {
  VELMORA_COMPONENT(LineRenderer)

 public:
  std::vector<Vec3> positions;
  float width = 0.1f;          // world units
  bool useWorldSpace = true;   // false: positions are in the object's local space
  LineMaterial material;

  // Replaces the points; reuses the storage when it is large enough.
  void SetPositions(const Vec3* points, int count);
  void SetPosition(int index, Vec3 point);  // ignored outside 0..positionCount()-1
  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetMaterial(const LineMaterial& m) { material = m; }

  void Fields(FieldVisitor& f) override;

  bool DrawsInWorld() const override { return true; }
  void Draw(DrawContext& context) override;
};

}  // namespace Velmora::Platform
