/*
 * Keeps one process-wide size and a change counter; SetSize clamps first and returns early if the
 * clamped size is unchanged, so repeating a size leaves version() alone.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace Velmora::Platform {

namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
unsigned gVersion = 1;
}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
unsigned Screen::version() {
  return gVersion;
}

void Screen::SetSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == gWidth && height == gHeight) return;
  gWidth = width;
  gHeight = height;
  ++gVersion;
}

}  // namespace Velmora::Platform
