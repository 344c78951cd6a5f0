// A rectangle drawn around a hole: the bands cover exactly what is outside the hole.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/CutOut.h"

namespace Velmora::Platform {
namespace {

float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

TEST(CutOut, BandsCoverTheRectangleOutsideTheHoleWithoutOverlap) {
  const Rect local{-50, -100, 100, 200};
  struct Case {
    Rect hole;
    int bands;
  };
  for (const Case c : {Case{{-10, -10, 20, 20}, 4},      // inside
                       Case{{-80, -10, 60, 20}, 3},      // over the left edge
                       Case{{-50, 0, 100, 100}, 1},      // the whole top half
                       Case{{-60, -120, 200, 400}, 0},   // covers everything
                       Case{{200, 0, 10, 10}, 1},        // elsewhere
                       Case{{0, 0, 0, 0}, 1}}) {         // none
    Rect bands[4];
    const int n = BandsOutside(local, c.hole, bands);
    EXPECT_EQ(n, c.bands);
    float area = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(Overlap(bands[i], c.hole), 0);
      EXPECT_FLOAT_EQ(Overlap(bands[i], local), bands[i].w * bands[i].h);  // inside local
      for (int j = i + 1; j < n; ++j) EXPECT_EQ(Overlap(bands[i], bands[j]), 0);
      area += bands[i].w * bands[i].h;
    }
    EXPECT_FLOAT_EQ(area, local.w * local.h - Overlap(local, c.hole));
  }
}

}  // namespace
}  // namespace Velmora::Platform
