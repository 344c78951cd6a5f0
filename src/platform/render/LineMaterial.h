// LineMaterial: how a polyline is painted: a colour, an optional dash pattern measured in
// world units along the line, and an optional texture stretched over each dash (or over the
// whole line when it is solid). Textures are not repeated: the device clamps coordinates.
#pragma once

#include "platform/Math.h"
#include "platform/render/Sprite.h"

namespace Velmora::Platform {

class FieldVisitor;

struct LineMaterial {
  Color color = Color::White();
  float dashLength = 0;  // world units; 0 = solid
  float gapLength = 0;   // world units between dashes
  Sprite texture;        // optional; empty = plain colour

  bool dashed() const { return dashLength > 0 && gapLength > 0; }

  void Fields(FieldVisitor& f);
};

}  // namespace Velmora::Platform
