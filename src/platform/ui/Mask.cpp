/*
 * Loads and saves the mask's settings, with the component's enabled flag among them.
 */
#include "platform/ui/Mask.h"

namespace Velmora::Platform {

void Mask::Fields(FieldVisitor& f) {
  bool on = enabled();
  f("enabled", on);
  if (f.reading()) SetEnabled(on);
  f("showMaskGraphic", showMaskGraphic);
}

}  // namespace Velmora::Platform
