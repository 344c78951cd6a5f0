// Size of the screen the game draws to, in renderer pixels. The window keeps it current;
// headless runs keep the default or set one, so camera and canvas maths work without a
// window.
#pragma once

namespace Velmora::Platform {

class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width();
  static int height();
  // Sizes below one pixel are taken as one.
  static void SetSize(int width, int height);
  // Bumped on every change, so layouts can tell cheaply whether to recompute.
  static unsigned version();
};

}  // namespace Velmora::Platform
