// The size an SVG file declares for itself, read from its root element without rasterising
// it, so sprite sizes are known in headless runs too.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace Velmora::Platform {

// Width and height in pixels (96 per inch) from the root <svg>'s width and height, or from
// its viewBox where those are missing or relative. Nullopt when neither gives a positive
// size.
std::optional<Vec2> ReadSvgSize(std::string_view svgText);

}  // namespace Velmora::Platform
