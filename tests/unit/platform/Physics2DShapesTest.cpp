/*
 * Checks the exact overlap tests between collider shapes, then the point queries. A table pairs
 * two shapes with their placements and the expected answer; each row builds its objects in a new
 * world, steps once and reads the overlap count, first with the body on one side and then on the
 * other. The query tests cover sorting by depth, layer masks, disabled colliders, and colliders
 * that are moved or reshaped between two queries without a step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Physics2DTestSupport.h"

namespace Velmora::Platform::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A collider kind with its fields, added to an object by the table runner.
using Shape = std::function<Collider2D&(GameObject&)>;

// Returns a recipe and not a collider, because the object to put it on exists only once a case
// runs. The values are captured by copy, so one table row can be built again for the second test.
Shape Box(Vec2 size, Vec2 offset = {}) {
  return [=](GameObject& o) -> Collider2D& {
    auto& c = o.AddComponent<BoxCollider2D>();
    c.size = size;
    c.offset = offset;
    // The fields are written after the collider has been added, so it has to be told that its
    // shape is different now.
    c.ShapeChanged();
    return c;
  };
}
Shape Ball(float radius, Vec2 offset = {}) {
  return [=](GameObject& o) -> Collider2D& {
    auto& c = o.AddComponent<CircleCollider2D>();
    c.radius = radius;
    c.offset = offset;
    c.ShapeChanged();
    return c;
  };
}
Shape Poly(std::vector<Vec2> points) {
  return [=](GameObject& o) -> Collider2D& {
    auto& c = o.AddComponent<PolygonCollider2D>();
    c.points = points;
    c.ShapeChanged();
    return c;
  };
}
Shape Edge(std::vector<Vec2> points, float edgeRadius = 0) {
  return [=](GameObject& o) -> Collider2D& {
    auto& c = o.AddComponent<EdgeCollider2D>();
    c.edgeRadius = edgeRadius;
    c.SetPoints(points);
    return c;
  };
}

// One row of the table. The expected answer is the same whichever of the two objects carries the
// body.
struct PairCase {
  const char* name;
  Shape a;
  // Position, then rotation in degrees, then scale: {{}, 0, {-3, 1}} stays at the origin,
  // unturned, mirrored and stretched in x.
  Place placeA;
  Shape b;
  Place placeB;
  bool overlap;
};
// The row's name in the printed parameter is what identifies a failing case.
std::ostream& operator<<(std::ostream& os, const PairCase& c) {
  return os << c.name;
}

// The long side lies on x + y = 2. A circle at (1.2, 1.2) is 0.4 / 1.414 = 0.28 away from it, so a
// radius of 0.2 misses and 0.3 hits. A unit box centred at (1.5, 1.5) has its corner at (1, 1),
// exactly on that side. The edge on x + y = 3 runs 0.71 away, which a radius of 0.75 bridges.
const std::vector<Vec2> kTriangle{{0, 0}, {2, 0}, {0, 2}};

// Near misses are placed where the bounding boxes still overlap, so only the exact
// test can tell them apart.
const PairCase kPairCases[] = {
    {"circles touching", Ball(0.5f), {}, Ball(0.5f), {{1, 0}}, true},
    {"circles apart", Ball(0.5f), {}, Ball(0.5f), {{1.01f, 0}}, false},
    {"circle radius takes the larger scale", Ball(0.5f), {{}, 0, {1, 3}}, Ball(0.5f), {{1.9f, 0}}, true},
    {"circle radius scale is absolute", Ball(0.5f), {{}, 0, {-3, 1}}, Ball(0.5f), {{1.9f, 0}}, true},
    {"circle offset", Ball(0.5f, {2, 0}), {}, Ball(0.5f), {{2.9f, 0}}, true},
    {"circle offset turns with the object", Ball(0.5f, {2, 0}), {{}, 90}, Ball(0.5f), {{2.9f, 0}}, false},
    {"circle offset turned lands above", Ball(0.5f, {2, 0}), {{}, 90}, Ball(0.5f), {{0, 2.9f}}, true},
    {"boxes sharing an edge", Box({1, 1}), {}, Box({1, 1}), {{1, 0}}, true},
    {"boxes apart", Box({1, 1}), {}, Box({1, 1}), {{1.01f, 0}}, false},
    {"turned box corner misses", Box({1, 1}), {{}, 45}, Box({1, 1}), {{1, 1}}, false},
    {"turned box corner reaches", Box({1, 1}), {{}, 45}, Box({1, 1}), {{1.2f, 0}}, true},
    {"box inside box", Box({4, 4}), {}, Box({1, 1}), {{0.5f, 0.5f}}, true},
    {"box stretched by scale", Box({1, 1}), {{}, 0, {3, 1}}, Box({1, 1}), {{1.9f, 0}}, true},
    {"box stretched by scale, apart", Box({1, 1}), {{}, 0, {3, 1}}, Box({1, 1}), {{2.1f, 0}}, false},
    {"box offset", Box({1, 1}, {0, 3}), {}, Box({1, 1}), {{0, 2.2f}}, true},
    {"circle at box corner", Box({2, 2}), {}, Ball(0.5f), {{1.3f, 1.3f}}, true},
    {"circle beyond box corner", Box({2, 2}), {}, Ball(0.5f), {{1.4f, 1.4f}}, false},
    {"circle inside box", Box({4, 4}), {}, Ball(0.1f), {}, true},
    {"circle at turned box vertex", Box({2, 2}), {{}, 45}, Ball(0.5f), {{1.85f, 0}}, true},
    {"circle past turned box vertex", Box({2, 2}), {{}, 45}, Ball(0.5f), {{1.95f, 0}}, false},
    {"circle short of hypotenuse", Poly(kTriangle), {}, Ball(0.2f), {{1.2f, 1.2f}}, false},
    {"circle on hypotenuse", Poly(kTriangle), {}, Ball(0.3f), {{1.2f, 1.2f}}, true},
    {"mirrored polygon, circle inside", Poly(kTriangle), {{}, 0, {-1, 1}}, Ball(0.2f), {{-0.5f, 0.5f}}, true},
    {"mirrored polygon, circle where it was", Poly(kTriangle), {{}, 0, {-1, 1}}, Ball(0.2f), {{0.5f, 0.5f}}, false},
    {"box corner on hypotenuse", Poly(kTriangle), {}, Box({1, 1}), {{1.5f, 1.5f}}, true},
    {"box corner off hypotenuse", Poly(kTriangle), {}, Box({1, 1}), {{1.6f, 1.6f}}, false},
    {"polygons crossing", Poly(kTriangle), {}, Poly(kTriangle), {{1, 1}, 180}, true},
    {"polygons apart", Poly(kTriangle), {}, Poly(kTriangle), {{2.1f, 2.1f}, 180}, false},
    {"edge touching circle", Edge({{-5, 0}, {5, 0}}), {}, Ball(0.18f), {{2, 0.18f}}, true},
    {"edge under circle", Edge({{-5, 0}, {5, 0}}), {}, Ball(0.18f), {{2, 0.2f}}, false},
    {"edge end reaches circle", Edge({{-5, 0}, {5, 0}}), {}, Ball(0.18f), {{5.1f, 0}}, true},
    {"edge end short of circle", Edge({{-5, 0}, {5, 0}}), {}, Ball(0.18f), {{5.2f, 0.1f}}, false},
    {"edge radius reaches", Edge({{-5, 0}, {5, 0}}, 0.1f), {}, Ball(0.18f), {{2, 0.27f}}, true},
    {"edge radius short", Edge({{-5, 0}, {5, 0}}, 0.1f), {}, Ball(0.18f), {{2, 0.3f}}, false},
    {"turned edge", Edge({{-1, 0}, {1, 0}}), {{}, 90}, Ball(0.05f), {{0, 0.9f}}, true},
    {"turned edge left its old line", Edge({{-1, 0}, {1, 0}}), {{}, 90}, Ball(0.05f), {{0.9f, 0}}, false},
    {"scaled default edge", Edge({{-0.5f, 0}, {0.5f, 0}}), {{}, 0, {10, 1}}, Ball(0.1f), {{4.5f, 0}}, true},
    {"chain second segment", Edge({{-1, 1}, {1, 1}, {1, 3}}), {}, Ball(0.5f), {{1.5f, 2}}, true},
    {"chain second segment short", Edge({{-1, 1}, {1, 1}, {1, 3}}), {}, Ball(0.4f), {{1.5f, 2}}, false},
    {"diagonal edge misses box", Edge({{0, 0}, {4, 4}}), {}, Box({1, 1}), {{3, 1}}, false},
    {"diagonal edge through box", Edge({{0, 0}, {4, 4}}), {}, Box({1, 1}), {{2.2f, 1.5f}}, true},
    {"edge inside box", Edge({{-0.2f, 0}, {0.2f, 0}}), {}, Box({2, 2}), {}, true},
    {"edge beside polygon", Edge({{0, 3}, {3, 0}}), {}, Poly(kTriangle), {}, false},
    {"thick edge over polygon", Edge({{0, 3}, {3, 0}}, 0.75f), {}, Poly(kTriangle), {}, true},
    {"edges crossing", Edge({{-1, -1}, {1, 1}}), {}, Edge({{-1, 1}, {1, -1}}), {}, true},
    {"edges parallel", Edge({{-1, 0}, {1, 0}}), {}, Edge({{-1, 0.1f}, {1, 0.1f}}), {}, false},
};

// Builds one row and counts its overlaps. With two colliders in the world the count can only be 0
// or 1.
class Physics2DPairs : public Physics2DTest, public ::testing::WithParamInterface<PairCase> {
 protected:
  // Puts both shapes in the world, gives `moving` a body and steps.
  int OverlapsWithBodyOn(int moving) {
    const PairCase& c = GetParam();
    GameObject& a = Object("a", c.placeA);
    GameObject& b = Object("b", c.placeB);
    c.a(a);
    c.b(b);
    (moving == 0 ? a : b).AddComponent<Rigidbody2D>();
    // A pair in which neither side has a body is not looked at, so one of the objects needed one
    // before this step.
    Physics2D::Step();
    return Physics2D::lastStepStats().overlaps;
  }
};

TEST_P(Physics2DPairs, OverlapWhicheverSideMoves) {
  EXPECT_EQ(OverlapsWithBodyOn(0), GetParam().overlap ? 1 : 0);
}

// The same row with the body on the second object, so that a shape test that depends on the order
// of its two sides shows up.
TEST_P(Physics2DPairs, OverlapWhicheverSideMovesSwapped) {
  EXPECT_EQ(OverlapsWithBodyOn(1), GetParam().overlap ? 1 : 0);
}

// No name generator is given, since the row names contain spaces and commas, which googletest does
// not accept in test names. The cases are numbered instead.
INSTANTIATE_TEST_SUITE_P(Shapes, Physics2DPairs, ::testing::ValuesIn(kPairCases));

// ---- point queries --------------------------------------------------------------

using Physics2DQuery = Physics2DTest;

// Keeps the order of the result, which the tests below compare as well.
std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
  std::vector<std::string> names;
  for (Collider2D* c : found) names.push_back(c->gameObject().name());
  return names;
}

TEST_F(Physics2DQuery, NearestCameraFirstTiesToTheLastCreated) {
  // Smaller z comes first: -1, then the two at 0, then 5. The creation order differs from that on
  // purpose, so only the tie between the two at 0 is settled by it, with the later one in front.
  Circle("back", {}, 1).transform().SetLocalPosition({0, 0, 5});
  Circle("first", {}, 1);
  Circle("second", {}, 1);
  Circle("front", {}, 1).transform().SetLocalPosition({0, 0, -1});
  Circle("elsewhere", {5, 0}, 1);

  std::vector<Collider2D*> found;
  Physics2D::OverlapPointAll({0.5f, 0}, found);
  EXPECT_THAT(Names(found), ElementsAre("front", "second", "first", "back"));
  ASSERT_NE(Physics2D::OverlapPoint({0.5f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0})->gameObject().name(), "front");
  // The stacked circles end at x = 1 and the last one begins at x = 4, so nothing lies at 2.5.
  EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0}), nullptr);
}

TEST_F(Physics2DQuery, LayerMasks) {
  Circle("ground", {}, 1);
  Circle("ignored", {}, 1).gameObject().SetLayer(Physics2D::kIgnoreRaycastLayer);
  Circle("ui", {}, 1).gameObject().SetLayer(5);

  std::vector<Collider2D*> found;
  // The default mask leaves out the ignore-raycast layer; asking for all layers brings it back.
  Physics2D::OverlapPointAll({}, found);
  EXPECT_THAT(Names(found), ElementsAre("ui", "ground"));
  Physics2D::OverlapPointAll({}, found, Physics2D::kAllLayers);
  EXPECT_THAT(Names(found), ElementsAre("ui", "ignored", "ground"));
  // A mask has one bit per layer, so 1 << 5 selects layer 5 alone. The list is reused between
  // calls, and each query replaces what it held.
  Physics2D::OverlapPointAll({}, found, 1 << 5);
  EXPECT_THAT(Names(found), ElementsAre("ui"));
  // An empty mask matches no layer, and the names from the query before must be gone too.
  Physics2D::OverlapPointAll({}, found, 0);
  EXPECT_THAT(found, IsEmpty());
}

TEST_F(Physics2DQuery, OnlyEnabledCollidersOnActiveObjects) {
  CircleCollider2D& off = Circle("off", {}, 1);
  CircleCollider2D& hidden = Circle("hidden", {}, 1);
  off.SetEnabled(false);
  hidden.gameObject().SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({}), nullptr);
  // Activating the object again makes its collider findable at once, while the one disabled by
  // itself stays out.
  hidden.gameObject().SetActive(true);
  ASSERT_NE(Physics2D::OverlapPoint({}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({})->gameObject().name(), "hidden");
}

TEST_F(Physics2DQuery, CollidersThatDoNotMoveFollowTheirTransformAndShape) {
  // Enough neighbours that the grid has cells to move between.
  for (int i = 0; i < 20; ++i) Circle("n" + std::to_string(i), {i * 1.0f, 10}, 0.2f);
  GameObject& body = Object("body");
  GameObject& node = Object("node", {{1, 1}}, &body.transform());
  auto& circle = node.AddComponent<CircleCollider2D>();
  circle.radius = 0.2f;
  // This first query places the circle at its old position, so the checks after the move would
  // catch a stale one.
  ASSERT_EQ(Physics2D::OverlapPoint({1, 1}), &circle);

  // The node keeps its local (1, 1), which puts it at (7, 5) in the world. No step runs before the
  // queries, so they have to notice the move themselves.
  body.transform().SetLocalPosition({6, 4, 0});  // the parent moves, not the node
  EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({7, 5}), &circle);

  // Around (7, 5) a radius of 2 spans x from 5 to 9, so the point at 8.5 is now inside and the
  // bounds start at 5 with a width of 4.
  circle.radius = 2;
  circle.ShapeChanged();
  EXPECT_EQ(Physics2D::OverlapPoint({8.5f, 5}), &circle);
  EXPECT_TRUE(circle.OverlapPoint({8.5f, 5}));
  const Rect bounds = circle.WorldBounds();
  EXPECT_FLOAT_EQ(bounds.x, 5);
  EXPECT_FLOAT_EQ(bounds.w, 4);
}

TEST_F(Physics2DQuery, ShapesContainPoints) {
  auto& box = Object("box", {{}, 45}).AddComponent<BoxCollider2D>();
  // Turned by 45 degrees, a box of side 2 reaches 1.414 along the x axis, so 1.4 is just inside.
  // For (0.9, 0.9) the sum of the coordinates is 1.8, beyond that 1.414.
  box.size = {2, 2};
  EXPECT_TRUE(box.OverlapPoint({1.4f, 0}));
  EXPECT_FALSE(box.OverlapPoint({0.9f, 0.9f}));  // inside the unturned box only
  auto& polygon = Object("polygon").AddComponent<PolygonCollider2D>();
  // The border counts as inside: (1, 1) adds up to exactly 2, while (1.1, 1.1) gives 2.2.
  polygon.points = kTriangle;
  EXPECT_TRUE(polygon.OverlapPoint({0.5f, 0.5f}));
  EXPECT_TRUE(polygon.OverlapPoint({1, 1}));  // on the edge
  EXPECT_FALSE(polygon.OverlapPoint({1.1f, 1.1f}));
  auto& edge = Object("edge").AddComponent<EdgeCollider2D>();
  edge.SetPoints({{0, 0}, {2, 0}});
  // An edge has no area of its own, so the radius decides: 0.09 above the line is within 0.1, and
  // 0.11 is not.
  edge.edgeRadius = 0.1f;
  EXPECT_TRUE(edge.OverlapPoint({1, 0.09f}));
  EXPECT_FALSE(edge.OverlapPoint({1, 0.11f}));
}

}  // namespace
}  // namespace Velmora::Platform::Testing
