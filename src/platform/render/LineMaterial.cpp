/*
 * Hands each field of the material to a visitor under a fixed name.
 */
#include "platform/render/LineMaterial.h"

#include "platform/scene/FieldVisitor.h"

namespace Velmora::Platform {

void LineMaterial::Fields(FieldVisitor& f) {
  f("color", color);
  f("dashLength", dashLength);
  f("gapLength", gapLength);
  f("texture", texture);
}

}  // namespace Velmora::Platform
