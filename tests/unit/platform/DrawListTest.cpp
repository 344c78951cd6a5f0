/*
 * Feeds textured quads to a draw list, flushes it into a recording device and inspects the draw
 * calls that arrive. The tests pin down when quads may share a call: same texture, same clip
 * state, and no overlap with anything of another batch drawn in between. They also cover culling
 * and the emptying of the list by a flush. Begin has to come first with the output size, and the
 * device log must be cleared before counting calls again.
 */
#include <gtest/gtest.h>

#include "RecordingDevice.h"
#include "platform/render/DrawList.h"

namespace Velmora::Platform {
namespace {

using Testing::RecordingDevice;

// An axis-aligned quad from (x, y) to (x + size, y + size) in device pixels.
void Quad(DrawList& list, TextureId texture, float x, float y, float size = 10) {
  // Corners run round the quad from the one at (x, y), so vertex 0 of each quad identifies it by
  // position in the tests below.
  const Vertex corners[4] = {{x, y, {}, 0, 0},
                             {x + size, y, {}, 1, 0},
                             {x + size, y + size, {}, 1, 1},
                             {x, y + size, {}, 0, 1}};
  list.AddQuad(texture, corners);
}

// The texture of every draw call, in order.
std::vector<TextureId> Calls(const RecordingDevice& device) {
  std::vector<TextureId> calls;
  for (const auto& d : device.draws) calls.push_back(d.texture);
  return calls;
}

class DrawListTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the device's size is available here although
  // it is declared further down.
  DrawListTest() { list.Begin(device.width, device.height); }
  RecordingDevice device;
  DrawList list;
};

TEST_F(DrawListTest, ItemsOfOneTextureShareACallWithTheirIndicesRebased) {
  Quad(list, 1, 0, 0);
  Quad(list, 1, 20, 0);
  Quad(list, 1, 40, 0);
  list.Flush(device);
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].vertices.size(), 12u);
  // Each quad uses the pattern 0 1 2 2 3 0, shifted by the vertices already in the batch: 4 for
  // the second quad and 8 for the third.
  EXPECT_EQ(device.draws[0].indices,
            (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8}));
  EXPECT_EQ(device.draws[0].vertices[4].x, 20);
  EXPECT_EQ(list.lastDrawCalls(), 1);
  EXPECT_EQ(list.lastVertices(), 12);
}

TEST_F(DrawListTest, InterleavedTexturesRegroupOnlyWhereNothingBetweenOverlaps) {
  struct Case {
    const char* what;
    std::vector<std::pair<TextureId, float>> items;  // texture, x (10-pixel squares)
    std::vector<TextureId> calls;
  };
  // A square at x covers x to x + 10. In the first case the square at 30 clears 12 to 22 and can
  // move back into the first batch. In the fourth, 55 to 65 clears texture 3 at 20 to 30 but hits
  // texture 2 at 50 to 60, so it needs a new call.
  const Case cases[] = {
      {"apart: a node and its label, twice", {{1, 0}, {2, 12}, {1, 30}, {2, 42}}, {1, 2}},
      {"the third overlaps the second: order kept", {{1, 0}, {2, 12}, {1, 15}}, {1, 2, 1}},
      {"the third overlaps only its own texture", {{1, 0}, {2, 20}, {1, 5}}, {1, 2}},
      {"an overlap further back still blocks", {{1, 0}, {2, 50}, {3, 20}, {1, 55}}, {1, 2, 3, 1}},
      {"touching edges do not overlap", {{1, 0}, {2, 10}, {1, 20}}, {1, 2}},
  };
  for (const Case& c : cases) {
    device.ClearLog();
    list.Begin(device.width, device.height);
    for (auto [texture, x] : c.items) Quad(list, texture, x, 0);
    list.Flush(device);
    EXPECT_EQ(Calls(device), c.calls) << c.what;
  }
}

TEST_F(DrawListTest, AnItemJoinsTheRightBatchInDrawingOrder) {
  Quad(list, 1, 0, 0);   // a
  Quad(list, 2, 50, 0);  // b
  Quad(list, 1, 5, 0);   // c overlaps a: joins a's batch, after a
  list.Flush(device);
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.draws[0].vertices[0].x, 0);
  // Vertex 4 is the first corner of c. Were it placed before a, the overlap would be painted in
  // the wrong order.
  EXPECT_EQ(device.draws[0].vertices[4].x, 5);
}

TEST_F(DrawListTest, DropsItemsOutsideTheOutput) {
  Quad(list, 1, -20, 0);    // left of the screen
  Quad(list, 1, 0, 2000);   // below it
  Quad(list, 1, -5, -5);    // partly visible
  Quad(list, 1, 535, 955);  // partly visible
  list.Flush(device);
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].vertices.size(), 8u);
}

TEST_F(DrawListTest, ClippedItemsBatchApartAndTheClipIsLiftedAfterwards) {
  Quad(list, 1, 0, 0);
  list.SetClip(PixelRect{0, 0, 100, 100});
  Quad(list, 1, 20, 0);
  Quad(list, 1, 40, 0);
  list.SetClip(std::nullopt);
  // Covers 60 to 70, clear of the clipped quads at 20 to 50, so it may be drawn before them.
  Quad(list, 1, 60, 0);
  list.Flush(device);
  ASSERT_EQ(device.draws.size(), 2u);  // the last quad joins the first batch
  EXPECT_FALSE(device.draws[0].clipped);
  EXPECT_EQ(device.draws[0].vertices.size(), 8u);
  EXPECT_TRUE(device.draws[1].clipped);
  EXPECT_EQ(device.draws[1].vertices.size(), 8u);

  device.ClearLog();
  list.Begin(device.width, device.height);
  Quad(list, 1, 0, 0);
  list.Flush(device);
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_FALSE(device.draws[0].clipped);
}

TEST_F(DrawListTest, TenThousandQuadsOfOneTextureAreOneCall) {
  for (int i = 0; i < 10000; ++i)
    Quad(list, 7, static_cast<float>(i % 500), static_cast<float>(i / 500 * 40), 4);
  list.Flush(device);
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].indices.size(), 60000u);
  // The index pattern ends on a quad's first vertex, and the last quad starts at vertex 4 * 9999 =
  // 39996.
  EXPECT_EQ(device.draws[0].indices.back(), 4 * 9999);
  list.Flush(device);  // flushing empties the list
  EXPECT_EQ(device.draws.size(), 1u);
}

}  // namespace
}  // namespace Velmora::Platform
