// Polylines on a recording device: the band's geometry, local space, dashes and culling.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "RecordingScene.h"
#include "platform/render/LineRenderer.h"

namespace Velmora::Platform {
namespace {

using Testing::RecordingDevice;

// The fixture's camera: 96 pixels a unit, world (0, 0) at device (270, 480).
constexpr float kPpu = 96;
Vec2 ToWorld(const Vertex& v) {
  return {(v.x - 270) / kPpu, (480 - v.y) / kPpu};
}

class LineRendererTest : public Testing::RecordingScene {
 protected:
  LineRenderer& AddLine(std::initializer_list<Vec3> points, float width) {
    LineRenderer& line = world->CreateObject("Line").AddComponent<LineRenderer>();
    const std::vector<Vec3> list(points);
    line.SetPositions(list.data(), static_cast<int>(list.size()));
    line.width = width;
    return line;
  }

  // The one draw call of the frame.
  const RecordingDevice::Draw& OnlyDraw() {
    device.ClearLog();
    Renderer::RenderFrame();
    EXPECT_EQ(device.draws.size(), 1u);
    static const RecordingDevice::Draw kNone{};
    return device.draws.empty() ? kNone : device.draws[0];
  }

  // Centres of the band's cross-sections (vertex pairs), in world units.
  static std::vector<Vec2> Centres(const RecordingDevice::Draw& draw) {
    std::vector<Vec2> centres;
    for (size_t i = 0; i + 1 < draw.vertices.size(); i += 2) {
      centres.push_back(Vec2::Lerp(ToWorld(draw.vertices[i]), ToWorld(draw.vertices[i + 1]), 0.5f));
    }
    return centres;
  }

  static void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  }
};

TEST_F(LineRendererTest, StraightLineIsABandOfItsWidthInTheMaterialsColourTimesTheTint) {
  LineRenderer& line = AddLine({{0, 0, 0}, {1, 0, 0}}, 0.5f);
  line.material.color = {1, 0.5f, 0, 1};
  line.color = {1, 1, 1, 0.5f};
  const auto& draw = OnlyDraw();
  EXPECT_EQ(draw.texture, 0u);
  ASSERT_EQ(draw.vertices.size(), 4u);
  const Vec2 expected[4] = {{0, 0.25f}, {0, -0.25f}, {1, 0.25f}, {1, -0.25f}};
  for (int i = 0; i < 4; ++i) ExpectNear(ToWorld(draw.vertices[i]), expected[i], "corner");
  EXPECT_EQ(draw.indices, (std::vector<int>{0, 1, 2, 1, 3, 2}));
  for (const Vertex& v : draw.vertices) EXPECT_EQ(v.color, (Rgba8{255, 128, 0, 128}));
  EXPECT_EQ(draw.vertices[0].u, 0);
  EXPECT_EQ(draw.vertices[3].u, 1);
  EXPECT_EQ(draw.vertices[1].v, 1);
}

TEST_F(LineRendererTest, BentLinesMitreTheirJoinsAndBevelHairpins) {
  struct Case {
    const char* what;
    std::vector<Vec3> points;
    std::vector<Vec2> joinVertices;  // the vertices made at the middle point
  };
  const float kBack = std::sqrt(1.0025f);  // length of the segment back
  const Case cases[] = {
      // Right angle: one mitred pair on the diagonal, sqrt(2) half-widths out.
      {"right angle", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0.75f, 0.25f}, {1.25f, -0.25f}}},
      // Repeated points do not make a join of their own.
      {"repeated point", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}},
       {{0.75f, 0.25f}, {1.25f, -0.25f}}},
      // Turning back almost onto itself: two pairs, one square to each segment.
      {"hairpin", {{0, 0, 0}, {1, 0, 0}, {0, 0.05f, 0}},
       {{1, 0.25f}, {1, -0.25f}, {1 - 0.0125f / kBack, -0.25f / kBack},
        {1 + 0.0125f / kBack, 0.25f / kBack}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineRenderer& line = AddLine({}, 0.5f);
    line.SetPositions(c.points.data(), static_cast<int>(c.points.size()));
    const auto& draw = OnlyDraw();
    ASSERT_EQ(draw.vertices.size(), 4 + c.joinVertices.size());
    EXPECT_EQ(draw.indices.size(), 6 * (draw.vertices.size() / 2 - 1));
    for (size_t i = 0; i < c.joinVertices.size(); ++i) {
      ExpectNear(ToWorld(draw.vertices[2 + i]), c.joinVertices[i], "join");
    }
    // The far end is square to the last segment, at the last point.
    ExpectNear(Centres(draw).back(), {c.points.back().x, c.points.back().y}, "end");
    line.gameObject().SetActive(false);
  }
}

TEST_F(LineRendererTest, LocalSpaceFollowsTheTransformButKeepsItsWidthInWorldUnits) {
  // A one-unit template along +x, turned a quarter and stretched to three units.
  LineRenderer& line = AddLine({{0, 0, 0}, {1, 0, 0}}, 0.2f);
  line.useWorldSpace = false;
  Transform& t = line.transform();
  t.SetLocalPosition({1, -1, 0});
  t.SetLocalRotation(90);
  t.SetLocalScale({3, 1, 1});
  auto draw = OnlyDraw();
  ASSERT_EQ(draw.vertices.size(), 4u);
  ExpectNear(Centres(draw)[0], {1, -1}, "start");
  ExpectNear(Centres(draw)[1], {1, 2}, "end");
  EXPECT_NEAR(Vec2::Distance(ToWorld(draw.vertices[0]), ToWorld(draw.vertices[1])), 0.2f, 1e-4f);

  line.useWorldSpace = true;  // the same points taken as world points
  draw = OnlyDraw();
  ExpectNear(Centres(draw)[1], {1, 0}, "world end");
}

TEST_F(LineRendererTest, DashesAreMeasuredAlongTheWholeLineAndBendRoundCorners) {
  LineRenderer& line = AddLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.1f);
  line.material.dashLength = 0.5f;
  line.material.gapLength = 0.3f;
  const auto& draw = OnlyDraw();
  // Dashes over [0, 0.5], [0.8, 1.3] (round the corner at 1) and [1.6, 2].
  const std::vector<Vec2> expected = {{0, 0},   {0.5f, 0}, {0.8f, 0}, {1, 0},
                                      {1, 0.3f}, {1, 0.6f}, {1, 1}};
  const std::vector<Vec2> centres = Centres(draw);
  ASSERT_EQ(centres.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ExpectNear(centres[i], expected[i], "dash");
  // Three separate strips: no triangle joins one dash to the next.
  EXPECT_EQ(draw.indices.size(), 6u * (7 - 3));
  for (size_t t = 0; t < draw.indices.size(); t += 3) {
    const int lo = std::min({draw.indices[t], draw.indices[t + 1], draw.indices[t + 2]});
    const int hi = std::max({draw.indices[t], draw.indices[t + 1], draw.indices[t + 2]});
    EXPECT_FALSE(lo <= 3 && hi >= 4) << "triangle across the first gap";
    EXPECT_FALSE(lo <= 9 && hi >= 10) << "triangle across the second gap";
  }
  // The corner of the middle dash is mitred like a solid line's.
  ExpectNear(ToWorld(draw.vertices[6]), {0.95f, 0.05f}, "mitre");
  // Each dash carries the whole texture width.
  EXPECT_EQ(draw.vertices[4].u, 0);
  EXPECT_NEAR(draw.vertices[6].u, 0.2f / 0.5f, 1e-5f);
  EXPECT_EQ(draw.vertices[8].u, 1);
}

TEST_F(LineRendererTest, LinesOffScreenAreSkippedAndLinesCrossingItAreDrawn) {
  // The view spans x in [-2.8125, 2.8125] and y in [-5, 5].
  struct Case {
    const char* what;
    Vec3 from, to;
    float width;
    bool drawn;
  };
  const Case cases[] = {
      {"far to the right", {20, 0, 0}, {21, 1, 0}, 0.1f, false},
      {"above", {-1, 6, 0}, {1, 6, 0}, 0.1f, false},
      {"across with both ends outside", {-10, 0, 0}, {10, 0, 0}, 0.1f, true},
      {"only its width reaching in", {-1, 5.2f, 0}, {1, 5.2f, 0}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineRenderer& line = AddLine({c.from, c.to}, c.width);
    device.ClearLog();
    Renderer::RenderFrame();
    EXPECT_EQ(device.draws.size(), c.drawn ? 1u : 0u);
    line.gameObject().SetActive(false);
  }
}

TEST_F(LineRendererTest, LinesShareADrawCallAndSettingFewerPointsKeepsTheStorage) {
  std::vector<Vec3> points(64);
  for (int i = 0; i < 64; ++i) points[i] = {std::cos(i * 0.1f), std::sin(i * 0.1f), 0};
  LineRenderer& first = AddLine({}, 0.05f);
  first.SetPositions(points.data(), 64);
  const Vec3* storage = first.positions.data();
  first.SetPositions(points.data(), 10);
  EXPECT_EQ(first.positions.data(), storage);
  EXPECT_EQ(first.positionCount(), 10);
  first.SetPosition(9, {0, 0, 0});
  first.SetPosition(10, {5, 5, 5});  // outside: ignored
  EXPECT_EQ(first.positions.back(), (Vec3{0, 0, 0}));
  EXPECT_EQ(first.positionCount(), 10);

  AddLine({{-2, -2, 0}, {2, -3, 0}}, 0.1f).material.color = {0, 0, 1, 1};
  const auto& draw = OnlyDraw();
  EXPECT_EQ(draw.vertices.size(), 2u * 10 + 4);
}

}  // namespace
}  // namespace Velmora::Platform
