// The camera's framing for the free band between the top bar and the fact line, asked every
// frame by the zoom's limit: on a low, wide screen it backs the camera off by the bands'
// ratio, and once the interface is laid out it allocates nothing.
#include <gtest/gtest.h>

#include "network/PanZoom.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/AllocationCount.h"
#include "support/FreshGame.h"

namespace Velmora {
namespace {

class FreeBandFraming : public ::testing::Test, private Testing::FreshGame {
 protected:
  FreeBandFraming() {
    Platform::Screen::SetSize(1920, 1080);
    Platform::GameObject& root = world_->CreateObject("Canvas");
    root.AddComponent<Platform::RectTransform>();
    root.AddComponent<Platform::Canvas>();
    // A bar 160 high across the top, and a line 110 high whose top is 334 from the bottom,
    // below a panel so that the chain to the canvas is more than one step.
    top_ = &Bar(root, "Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 160});
    Platform::RectTransform& holder = Bar(root, "Holder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    bottom_ = &Bar(holder.gameObject(), "Fact", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {1000, 110});
    bottom_->SetAnchoredPosition({0, 224});
    Platform::GameObject& framing = world_->CreateObject("PanZoom");
    panZoom_ = &framing.AddComponent<PanZoom>();
    panZoom_->viewTop = top_;
    panZoom_->viewBottom = bottom_;
    panZoom_->designViewBand = {334.0f / 1920, 1760.0f / 1920};
  }
  ~FreeBandFraming() override {
    Platform::Screen::SetSize(Platform::Screen::kDefaultWidth, Platform::Screen::kDefaultHeight);
  }

  Platform::RectTransform& Bar(Platform::GameObject& parent, const char* name,
                               Platform::Vec2 anchorMin, Platform::Vec2 anchorMax,
                               Platform::Vec2 pivot, Platform::Vec2 size) {
    Platform::GameObject& object = world_->CreateObject(name, &parent.transform());
    auto& rect = object.AddComponent<Platform::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    return rect;
  }

  Platform::ScopedWorld world_;
  Platform::RectTransform* top_ = nullptr;
  Platform::RectTransform* bottom_ = nullptr;
  PanZoom* panZoom_ = nullptr;
};

TEST_F(FreeBandFraming, AWideScreenBacksOffByTheBandsRatioWithoutAllocating) {
  const PanZoom::CameraShot first = panZoom_->FitToFreeBand({0, 6, -10}, 3);
  // On 1080 pixels the band runs from 334 to 920: 586 of them, against 1426 of 1920.
  const float ratio = (1426.0f / 1920) / (586.0f / 1080);
  EXPECT_NEAR(first.orthographicSize, 3 * ratio, 1e-3);
  // The world height at the band's middle stays the same.
  const float designMiddle = 6 + 3 * (334.0f / 1920 + 1760.0f / 1920 - 1);
  const float middle =
      first.position.y + first.orthographicSize * (334.0f / 1080 + 920.0f / 1080 - 1);
  EXPECT_NEAR(middle, designMiddle, 1e-3);

  const long long before = Testing::Allocations();
  for (int frame = 0; frame < 60; ++frame) panZoom_->FitToFreeBand({0, 6, -10}, 3);
  EXPECT_EQ(Testing::Allocations() - before, 0);
}

}  // namespace
}  // namespace Velmora
