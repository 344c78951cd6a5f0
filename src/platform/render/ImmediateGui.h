// ImmediateGui: labels drawn straight onto the screen, without scene objects. A caller asks
// for its labels every frame; the renderer draws the frame's labels over everything else
// and the next frame starts with none.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace Velmora::Platform::ImmediateGui {

struct LabelCall {
  Rect rect;  // screen pixels, origin at the upper left, y down
  std::string text;
  int fontSize = 0;  // pixels
  Color color;
};

// One label for this frame, its text anchored at the rectangle's upper left.
void Label(const Rect& rect, std::string text, int fontSize, const Color& color);
const std::vector<LabelCall>& Labels();
// Called at the start of every frame.
void BeginFrame();

}  // namespace Velmora::Platform::ImmediateGui
