/*
 * Follows a sprite from the size its SVG declares, through its form in scene files, to the texture
 * made for a drawn width. The size tests read real files below an assets root, while the texture
 * tests pass frame numbers by hand to a recording device that counts rasterisations and live
 * textures. SpriteTextures remembers earlier calls for an asset, so the steps of those tests
 * depend on their order. They finish with ReleaseAll while their device still exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "RecordingDevice.h"
#include "TempFolder.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/SvgSize.h"
#include "support/ScopedAssetsRoot.h"

namespace Velmora::Platform {
namespace {

using nlohmann::ordered_json;
using Testing::RecordingDevice;

TEST(SvgSize, ReadsTheRootElementsDeclaredSize) {
  struct Case {
    const char* svg;
    std::optional<Vec2> size;
  };
  // Units convert at 96 pixels an inch: 72pt, 1in, 25.4mm and 2.54cm each give 96. A side that is
  // absent or in percent comes from the viewBox, unscaled, so width 80 with a 300 × 150 viewBox
  // gives 80 × 150, not 80 × 40. One side without a viewBox gives no size, nor do zero or em
  // lengths. The commented-out tag, stroke-width and svgx check that only the real element and its
  // own attributes match.
  const Case cases[] = {
      {R"(<svg width="200" height="100">)", Vec2(200, 100)},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width='64px' height = "32px"/>)", Vec2(64, 32)},
      {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><svg width="10" height="20">)",
       Vec2(10, 20)},
      {R"(<svg width="72pt" height="1in">)", Vec2(96, 96)},
      {R"(<svg width="25.4mm" height="2.54cm">)", Vec2(96, 96)},
      {R"(<svg viewBox="0 0 300 150">)", Vec2(300, 150)},
      {R"(<svg viewBox="10,10 40,20" width="100%" height="100%">)", Vec2(40, 20)},
      {R"(<svg width="80" viewBox="0 0 300 150">)", Vec2(80, 150)},
      {R"(<svg stroke-width="3" width="5" height="6">)", Vec2(5, 6)},
      {R"(<svgx width="5" height="6"><svg width="7" height="8">)", Vec2(7, 8)},
      {R"(<svg width="10">)", std::nullopt},
      {R"(<svg width="0" height="0">)", std::nullopt},
      {R"(<svg width="10em" height="10em">)", std::nullopt},
      {"not an svg", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadSvgSize(c.svg), c.size) << c.svg;
  }
}

TEST(Sprite, IsAPathOrAnObjectInSceneFiles) {
  Sprite plain = ordered_json("art/node.svg").get<Sprite>();
  EXPECT_EQ(plain.path(), "art/node.svg");
  EXPECT_EQ(plain.pixelsPerUnit(), Sprite::kDefaultPixelsPerUnit);
  EXPECT_EQ(plain.pivot(), Vec2(0.5f, 0.5f));
  // A sprite with default values is written back as the bare path, not as an object.
  EXPECT_EQ(ordered_json(plain), ordered_json("art/node.svg"));

  auto full =
      ordered_json::parse(R"({"path": "art/hand.svg", "pixelsPerUnit": 50, "pivot": [0, 1]})");
  Sprite hand = full.get<Sprite>();
  EXPECT_EQ(hand, Sprite("art/hand.svg", 50, {0, 1}));
  EXPECT_EQ(ordered_json(hand).get<Sprite>(), hand);
  // Null stands for no sprite and is not an error.
  EXPECT_TRUE(ordered_json(nullptr).get<Sprite>().empty());

  // In turn: neither text nor object, no path, a zero that sizes would be divided by, and a pivot
  // with one coordinate.
  for (const char* bad :
       {R"(3)", R"({"pixelsPerUnit": 50})", R"({"path": "a.svg", "pixelsPerUnit": 0})",
        R"({"path": "a.svg", "pivot": [1]})"}) {
    EXPECT_ANY_THROW(ordered_json::parse(bad).get<Sprite>()) << bad;
  }
}

// Each test gets its own fixture object, so the assets root is set anew for each.
class SpriteFiles : public ::testing::Test {
 protected:
  Velmora::Testing::ScopedAssetsRoot assets{std::filesystem::path(__FILE__).parent_path() /
                                             "fixtures" / "render"};
};

TEST_F(SpriteFiles, SizeInWorldUnitsIsTheFilesPixelsOverPixelsPerUnit) {
  EXPECT_EQ(Sprite("art/box.svg").size(), Vec2(2, 1));
  // The file is 200 × 100 pixels, so 50 pixels a unit gives 4 × 2 units.
  EXPECT_EQ(Sprite("art/box.svg", 50).size(), Vec2(4, 2));
  EXPECT_EQ(Sprite("art/dot.svg", 200).size(), Vec2(0.5f, 0.5f));
  Log::ScopedCapture log;
  EXPECT_EQ(Sprite("art/missing.svg").size(), Vec2(0, 0));
  // Asked twice on purpose: the single log entry below shows that the failure is reported once,
  // not per call.
  EXPECT_EQ(Sprite("art/missing.svg").size(), Vec2(0, 0));
  EXPECT_EQ(log.Count("art/missing.svg"), 1);
}

TEST(SpriteFolders, AFolderInPlaceOfAnSvgIsReportedAsAFolder) {
  Testing::TempFolder root;
  std::filesystem::create_directories(root / "art" / "folder.svg");
  Log::ScopedCapture log;
  {
    const Velmora::Testing::ScopedAssetsRoot assets(root.path());
    EXPECT_EQ(Sprite("art/folder.svg").size(), Vec2(0, 0));
  }
  EXPECT_EQ(log.Count("render: cannot read sprite art/folder.svg: it is a folder, not a file"), 1);
  // A folder read as an empty file would end in this message instead, hiding the real cause.
  EXPECT_EQ(log.Count("declares no width and height"), 0);
}

// Widths round up to the next step, each about 1.414 times the last: 128, 181, 256. So 129 gives
// 181 and 182 gives 256. Results stay between 8 and 4096, even for a drawn width of 0.
TEST(SpriteTextures, RasteriseAtTheDrawnWidthInStepsOfRootTwo) {
  const std::pair<float, int> cases[] = {{0, 8},     {1, 8},      {8, 8},     {9, 11},
                                         {100, 128}, {128, 128},  {129, 181}, {181, 181},
                                         {182, 256}, {1e6f, 4096}};
  for (auto [drawn, width] : cases) EXPECT_EQ(SpriteTextures::BucketWidth(drawn), width) << drawn;
}

TEST(SpriteTextures, RemakeOnlyWhenTheDrawnSizeMovesFarFromTheTexture) {
  RecordingDevice device;
  SpriteAsset& asset = SpriteAsset::For("art/policy.svg");
  struct Step {
    uint64_t frame;
    float drawn;
    int textureWidth;  // after the call
    size_t loads;      // rasterisations so far
  };
  // The 128 texture serves up to 160 pixels (128 × 1.25), so 161 moves to the 181 step. Shrinking
  // needs a whole window below a third of the width, about 60 for 181; its widest draw, 50, then
  // picks the 64 step.
  const Step steps[] = {
      {1, 100, 128, 1},  // first use
      {2, 150, 128, 1},  // up to 25% wider than the texture is fine
      {3, 161, 181, 2},  // wider: remade larger
      {3, 90, 181, 2},   // another draw in the same frame needs no new texture
      {4, 50, 181, 2},   // frame 3's widest (161) was not far below
      {5, 50, 181, 2},   // one small frame is not enough: the window still holds 161
      {SpriteTextures::kShrinkWindow, 50, 181, 2},  // the first window drew 161: kept
      {SpriteTextures::kShrinkWindow + 60, 40, 181, 2},
      // every frame of the second window drew at most 50, under a third of 181: shrunk
      {2 * SpriteTextures::kShrinkWindow, 50, 64, 3},
      {2 * SpriteTextures::kShrinkWindow + 1, 50, 64, 3},
  };
  // Each call builds on the state left by the one before, so the steps cannot be reordered or run
  // alone.
  for (const Step& s : steps) {
    TextureInfo info = SpriteTextures::Get(asset, device, s.drawn, s.frame);
    EXPECT_EQ(info.width, s.textureWidth) << "frame " << s.frame << ", " << s.drawn << " px";
    EXPECT_EQ(device.svgLoads.size(), s.loads) << "frame " << s.frame;
  }
  EXPECT_EQ(device.textures.size(), 1u);  // replaced textures are destroyed

  // Bursts in waves: half a second at full size, half a second tiny, again and again.
  const uint64_t start = 3 * SpriteTextures::kShrinkWindow;
  // Frame numbers carry on past the last step. A drawn width of 4 is far below a third of 64,
  // about 21, but each window also holds frames at 60, which keep the texture from being shrunk
  // and remade in every wave.
  for (uint64_t frame = start; frame < start + 10 * SpriteTextures::kShrinkWindow; ++frame) {
    SpriteTextures::Get(asset, device, frame % 60 < 30 ? 60 : 4, frame);
  }
  EXPECT_EQ(device.svgLoads.size(), 3u);  // 64 is within 25% of 60, and never shrunk

  // The textures belong to this local device, so they are released before it goes out of scope.
  SpriteTextures::ReleaseAll(device);
  EXPECT_TRUE(device.textures.empty());
}

TEST(SpriteTextures, AFileThatFailsIsNotRetriedEveryFrame) {
  RecordingDevice device;
  device.failSvg = true;
  SpriteAsset& asset = SpriteAsset::For("art/broken.svg");
  for (uint64_t frame = 1; frame <= 5; ++frame) {
    // Get returns an empty texture that tests as false, so a caller can skip the draw.
    EXPECT_FALSE(SpriteTextures::Get(asset, device, 100, frame));
  }
  // Five frames asked and one load was tried: the failure is remembered between calls.
  EXPECT_EQ(device.svgLoads.size(), 1u);
  SpriteTextures::ReleaseAll(device);
}

}  // namespace
}  // namespace Velmora::Platform
