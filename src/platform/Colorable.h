// Anything with one tint colour that colour and fade tweens can drive: sprite renderers,
// texts and images implement it.
#pragma once

#include "platform/Math.h"

namespace Velmora::Platform {

class Colorable {
 public:
  virtual ~Colorable() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(const Color& color) = 0;
};

}  // namespace Velmora::Platform
