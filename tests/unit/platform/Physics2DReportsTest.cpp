/*
 * Sweeps a sensor line across three circles and reads back, as short strings, the enter, stay and
 * exit reports that both sides of a pair receive. The first tests fix the order of reports; later
 * ones make colliders leave by different routes, also from inside a handler while a step is still
 * reporting. Taking the log empties it, so an expectation covers only what came since the previous
 * take. The last part loads colliders from scene JSON, saves and clones them, and compares their
 * fields.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "Physics2DTestSupport.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneFile.h"

namespace Velmora::Platform::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three nodes in a row and the dragged line's sensor starting at the first, as the game
// lays them out: the sensor runs from the start node to the finger.
class Physics2DReports : public Physics2DTest {
 protected:
  // The member initializers below have already created the colliders when this body runs, so they
  // can be watched here.
  Physics2DReports() {
    for (CircleCollider2D* c : {&s, &n1, &n2}) log.Watch(*c);
    log.Watch(line);
  }
  // Moving the end point reports nothing by itself; the step finds the new overlaps and sends the
  // reports.
  void FingerAt(float x) {
    line.SetPoints({{0, 0}, {x, 0}});
    Physics2D::Step();
  }

  // With a radius of 0.18 the line reaches N1 from x = 0.82 and N2 from x = 1.82. A finger at 0.5
  // therefore meets only S, 0.85 meets S and N1, and 2.5 meets all three.
  CircleCollider2D& s = Circle("S", {0, 0}, 0.18f);
  CircleCollider2D& n1 = Circle("N1", {1, 0}, 0.18f);
  CircleCollider2D& n2 = Circle("N2", {2, 0}, 0.18f);
  EdgeCollider2D& line = Sensor("line", {0, 0}, {0, 0});
  ReportLog log;
};

TEST_F(Physics2DReports, SensorSweepingAcrossNodesEntersStaysAndExits) {
  FingerAt(0.5f);
  EXPECT_THAT(log.Take(), ElementsAre("S enter:line", "line enter:S"));
  FingerAt(0.85f);
  EXPECT_THAT(log.Take(), ElementsAre("S stay:line", "line stay:S", "N1 enter:line", "line enter:N1"));
  FingerAt(2.5f);
  EXPECT_THAT(log.Take(), ElementsAre("S stay:line", "line stay:S", "N1 stay:line", "line stay:N1",
                                      "N2 enter:line", "line enter:N2"));
  FingerAt(0.5f);
  EXPECT_THAT(log.Take(), ElementsAre("S stay:line", "line stay:S", "N1 exit:line", "line exit:N1",
                                      "N2 exit:line", "line exit:N2"));
  // After the finger moves back, only the pair of S and the line is left. The line is the one
  // moving collider of the four.
  EXPECT_EQ(Physics2D::lastStepStats().overlaps, 1);
  EXPECT_EQ(Physics2D::lastStepStats().movingColliders, 1);
  EXPECT_EQ(Physics2D::lastStepStats().colliders, 4);
}

TEST_F(Physics2DReports, MovingTheSensorObjectWorksLikeMovingItsPoints) {
  FingerAt(0.1f);
  log.Take();
  // The line is 0.1 long, so it now covers x from 1.95 to 2.05. That lies inside N2 and well past
  // N1, which ends at 1.18.
  line.transform().SetLocalPosition({1.95f, 0, 0});
  Physics2D::Step();
  EXPECT_THAT(log.Take(), ElementsAre("S exit:line", "line exit:S", "N2 enter:line", "line enter:N2"));
}

TEST_F(Physics2DReports, NodesThatDoNotMoveNeverReportAgainstEachOther) {
  // The area is not watched by the log, so only the line's side of that pair shows up below.
  Circle("area", {1, 0}, 5).isTrigger = true;  // over every node, no body
  FingerAt(0.1f);
  EXPECT_THAT(log.Take(), ElementsAre("S enter:line", "line enter:S", "line enter:area"));
  // The two are the line with S and the line with the area. The area also covers all three nodes,
  // but a pair in which neither side moves does not count.
  EXPECT_EQ(Physics2D::lastStepStats().overlaps, 2);
}

// Every way a collider leaves: the exits of all its pairs arrive at once, to both sides.
struct Leaving {
  const char* name;
  std::function<void(World&, Collider2D&)> leave;
  // True if the exits wait for EndOfFrame, as after a deferred destroy; false if they arrive while
  // leave is still running.
  bool untilEndOfFrame;
};
// googletest uses this to print the parameter of a failing case.
std::ostream& operator<<(std::ostream& os, const Leaving& l) {
  return os << l.name;
}

class Physics2DLeaving : public Physics2DReports, public ::testing::WithParamInterface<Leaving> {};

// A finger at 1.0 touches S and N1, so two pairs have to end. The line must hear its own exits
// even though it is the one leaving.
TEST_P(Physics2DLeaving, SensorLeavingReportsEveryExitToItselfToo) {
  FingerAt(1.0f);
  log.Take();
  GetParam().leave(world.world(), line);
  if (GetParam().untilEndOfFrame) {
    EXPECT_THAT(log.Take(), IsEmpty());
    world->EndOfFrame();
  }
  EXPECT_THAT(log.Take(), ElementsAre("S exit:line", "line exit:S", "N1 exit:line", "line exit:N1"));
  // The exits have already been told, so the next step must neither repeat them nor find the pairs
  // again.
  Physics2D::Step();
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(Physics2D::lastStepStats().overlaps, 0);
}

TEST_P(Physics2DLeaving, NodeLeavingReportsItsExitToTheSensor) {
  FingerAt(1.0f);
  log.Take();
  GetParam().leave(world.world(), n1);
  if (GetParam().untilEndOfFrame) world->EndOfFrame();
  EXPECT_THAT(log.Take(), ElementsAre("N1 exit:line", "line exit:N1"));
  Physics2D::Step();
  // Only the pair with N1 ended; the one with S goes on as a stay, not as a new enter.
  EXPECT_THAT(log.Take(), ElementsAre("S stay:line", "line stay:S"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Physics2DLeaving,
    ::testing::Values(
        Leaving{"Disabled", [](World&, Collider2D& c) { c.SetEnabled(false); }, false},
        Leaving{"ObjectDeactivated", [](World&, Collider2D& c) { c.gameObject().SetActive(false); },
                false},
        Leaving{"ParentDeactivated",
                [](World& w, Collider2D& c) {
                  // The collider and its own object stay switched on here. It leaves only because
                  // an ancestor goes inactive, and giving it the new parent must not report
                  // anything.
                  GameObject& parent = w.CreateObject("parent");
                  c.transform().SetParent(&parent.transform());
                  parent.SetActive(false);
                },
                false},
        Leaving{"Destroyed", [](World& w, Collider2D& c) { w.Destroy(c.gameObject()); }, true},
        Leaving{"DestroyedNow", [](World& w, Collider2D& c) { w.DestroyImmediate(c.gameObject()); },
                false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Physics2DReports, ReenabledSensorStartsWithNoPairs) {
  FingerAt(1.0f);
  line.SetEnabled(false);
  // Throws away the exits caused by disabling, so that what follows shows only the fresh start.
  // The pairs must then come back as enters, not stays.
  log.Take();
  line.SetEnabled(true);
  Physics2D::Step();
  EXPECT_THAT(log.Take(), ElementsAre("S enter:line", "line enter:S", "N1 enter:line", "line enter:N1"));
}

TEST_F(Physics2DReports, SensorDestroyedByItsOwnSubscriber) {
  // The deferred destroy leaves the sensor alive for the rest of the step, so all three enters are
  // told. The handler runs on each of them and asks for the same destroy three times, yet each
  // exit arrives once at the end of the frame.
  line.onTriggerEnter2D.Add([this](Collider2D&) { world->Destroy(line.gameObject()); });
  FingerAt(2.5f);
  EXPECT_THAT(log.Take(), ElementsAre("S enter:line", "line enter:S", "N1 enter:line", "line enter:N1",
                                      "N2 enter:line", "line enter:N2"));
  world->EndOfFrame();
  EXPECT_THAT(log.Take(), ElementsAre("S exit:line", "line exit:S", "N1 exit:line", "line exit:N1",
                                      "N2 exit:line", "line exit:N2"));
  Physics2D::Step();
  EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(Physics2DReports, NodeSubscriberDestroyingTheSensorNow) {
  // The log subscribed in the fixture, ahead of this handler, so S's enter is recorded before the
  // destroy brings on its exit.
  s.onTriggerEnter2D.Add([this](Collider2D&) { world->DestroyImmediate(line.gameObject()); });
  FingerAt(2.5f);  // would enter all three at once
  // S heard the enter and its exit; the sensor was gone before its turn, so it hears
  // nothing, and the other pairs never start.
  EXPECT_THAT(log.Take(), ElementsAre("S enter:line", "S exit:line"));
  Physics2D::Step();
  EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(Physics2DReports, SubscriberDestroyingANodeInsideAnExit) {
  FingerAt(2.5f);
  log.Take();
  // Leaving N1 removes N2 too, before N2's own exit comes round: it is told once.
  line.onTriggerExit2D.Add([this](Collider2D& other) {
    if (&other == &n1) world->DestroyImmediate(n2.gameObject());
  });
  FingerAt(0.5f);
  EXPECT_THAT(log.Take(), ElementsAre("S stay:line", "line stay:S", "N1 exit:line", "line exit:N1",
                                      "N2 exit:line", "line exit:N2"));
  // N2 no longer exists, so the same sweep now enters N1 alone.
  FingerAt(2.5f);
  EXPECT_THAT(log.Take(), ElementsAre("S stay:line", "line stay:S", "N1 enter:line", "line enter:N1"));
}

TEST_F(Physics2DReports, NodeDisabledBeforeItsEnterIsNeverTold) {
  // N2 is disabled while the same step is still telling N1's enter. Its own pair has not been told
  // yet, so it gets neither an enter nor an exit.
  line.onTriggerEnter2D.Add([this](Collider2D& other) {
    if (&other == &n1) n2.SetEnabled(false);
  });
  FingerAt(2.5f);
  EXPECT_THAT(log.Take(), ElementsAre("S enter:line", "line enter:S", "N1 enter:line", "line enter:N1"));
}

TEST_F(Physics2DReports, StepInsideAReportIsRefused) {
  int steps = 0;
  // The nested call must come back without running a step: the handler is entered once and the log
  // holds a single enter on each side.
  line.onTriggerEnter2D.Add([&steps](Collider2D&) {
    ++steps;
    Physics2D::Step();
  });
  FingerAt(0.5f);
  EXPECT_EQ(steps, 1);
  EXPECT_THAT(log.Take(), ElementsAre("S enter:line", "line enter:S"));
}

TEST_F(Physics2DReports, NonTriggersReportCollisionsWithoutStay) {
  line.isTrigger = false;
  FingerAt(0.5f);
  // Still touching S, but a collision has no stay report, so this step adds nothing to the log.
  FingerAt(0.6f);
  line.isTrigger = true;  // a pair keeps the kind it started with
  // Lifting the line by 3 ends the pair. It began as a collision, so it ends with a leave and not
  // an exit, although the line is a trigger by now.
  line.transform().SetLocalPosition({0, 3, 0});
  Physics2D::Step();
  EXPECT_THAT(log.Take(), ElementsAre("S hit:line", "line hit:S", "S leave:line", "line leave:S"));
}

TEST_F(Physics2DTest, BodyMarksItsChildrenAndOnlyWhileEnabled) {
  ReportLog log;
  // The body sits on the parent and the colliders on its children, so both count as moving through
  // an ancestor.
  GameObject& parent = Object("parent", {{5, 5}});
  Rigidbody2D& body = parent.AddComponent<Rigidbody2D>();
  GameObject& child = Object("child", {}, &parent.transform());
  auto& box = child.AddComponent<BoxCollider2D>();
  auto& sibling = Object("sibling", {}, &parent.transform()).AddComponent<CircleCollider2D>();
  CircleCollider2D& target = Circle("target", {5.5f, 5}, 0.2f);
  for (Collider2D* c : std::initializer_list<Collider2D*>{&box, &sibling, &target}) log.Watch(*c);

  Physics2D::Step();  // box and sibling share the body: no pair between them
  EXPECT_THAT(log.Take(), ElementsAre("child hit:target", "target hit:child", "sibling hit:target",
                                      "target hit:sibling"));
  EXPECT_EQ(Physics2D::lastStepStats().movingColliders, 2);
  // Without an enabled body nothing here moves any more: the old pairs end and no pair is even
  // tested. Enabling it again brings both overlaps back.
  body.SetEnabled(false);
  Physics2D::Step();
  EXPECT_THAT(log.Take(), ElementsAre("child leave:target", "target leave:child",
                                      "sibling leave:target", "target leave:sibling"));
  EXPECT_EQ(Physics2D::lastStepStats().movingColliders, 0);
  EXPECT_EQ(Physics2D::lastStepStats().pairsTested, 0);
  body.SetEnabled(true);
  Physics2D::Step();
  EXPECT_EQ(Physics2D::lastStepStats().overlaps, 2);
}

TEST_F(Physics2DReports, NodeMovedIntoTheSensorIsFound) {
  FingerAt(0.5f);
  log.Take();
  // The node has no body, yet its new place counts at the next step. It is 0.1 away from the line,
  // within its radius of 0.18.
  n2.transform().SetLocalPosition({0.3f, 0.1f, 0});
  Physics2D::Step();
  EXPECT_THAT(log.Take(), ElementsAre("S stay:line", "line stay:S", "N2 enter:line", "line enter:N2"));
}

TEST_F(Physics2DReports, ResetForgetsPairsWithoutReports) {
  FingerAt(1.0f);
  log.Take();
  // Reset drops the registered colliders along with the pairs, and neither side is told.
  Physics2D::Reset();
  Physics2D::Step();
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(Physics2D::lastStepStats().colliders, 0);
  // Switching a collider off and on registers it again. Only the line does so, which makes the
  // count 1.
  line.SetEnabled(false);
  line.SetEnabled(true);
  Physics2D::Step();
  EXPECT_EQ(Physics2D::lastStepStats().colliders, 1);
}

// ---- scene files ------------------------------------------------------------------

void ExpectLineFields(const GameObject& o) {
  SCOPED_TRACE(o.name());
  auto* body = o.GetComponent<Rigidbody2D>();
  auto* edge = o.GetComponent<EdgeCollider2D>();
  auto* polygon = o.GetComponent<PolygonCollider2D>();
  auto* box = o.GetComponent<BoxCollider2D>();
  auto* circle = o.GetComponent<CircleCollider2D>();
  // A failed ASSERT leaves only this helper. It guards the pointer uses below, but the caller
  // carries on.
  ASSERT_TRUE(body && edge && polygon && box && circle);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(edge->isTrigger);
  EXPECT_EQ(edge->offset, Vec2(0.5f, 0));
  EXPECT_THAT(edge->points, ElementsAre(Vec2{0, 0}, Vec2{2, 1}, Vec2{3, 0}));
  EXPECT_FLOAT_EQ(edge->edgeRadius, 0.1f);
  EXPECT_FALSE(polygon->enabled());
  EXPECT_THAT(polygon->points, ElementsAre(Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}));
  EXPECT_FALSE(box->isTrigger);
  EXPECT_EQ(box->size, Vec2(2, 3));
  EXPECT_FLOAT_EQ(circle->radius, 0.18f);
}

TEST_F(Physics2DTest, CollidersRoundTripThroughSceneFilesAndClone) {
  RegisterPlatformComponents();
  const auto document = nlohmann::ordered_json::parse(R"({ "objects": [
    { "name": "line", "components": [
      { "type": "Rigidbody2D", "isKinematic": false },
      { "type": "EdgeCollider2D", "isTrigger": true, "offset": [0.5, 0],
        "points": [[0, 0], [2, 1], [3, 0]], "edgeRadius": 0.1 },
      { "type": "PolygonCollider2D", "enabled": false, "points": [[0, 0], [1, 0], [0, 1]] },
      { "type": "BoxCollider2D", "size": [2, 3] },
      { "type": "CircleCollider2D", "radius": 0.18 } ] } ] })");
  std::vector<GameObject*> built = SceneFile::Build(world.world(), document, "test");
  ASSERT_EQ(built.size(), 1u);
  ExpectLineFields(*built[0]);
  // The offset moves the chain's middle point from (2, 1) to (2.5, 1). The tested point is 0.05
  // above it, within the edge radius of 0.1.
  EXPECT_TRUE(built[0]->GetComponent<EdgeCollider2D>()->OverlapPoint({2.5f, 1.05f}));

  nlohmann::ordered_json saved = {{"objects", {SceneFile::ObjectToJson(*built[0])}}};
  // The name goes into the trace of ExpectLineFields, so a failure tells the loaded, reloaded and
  // cloned objects apart.
  saved["objects"][0]["name"] = "reloaded";
  std::vector<GameObject*> reloaded = SceneFile::Build(world.world(), saved, "saved");
  ASSERT_EQ(reloaded.size(), 1u);
  ExpectLineFields(*reloaded[0]);

  GameObject& copy = world->Clone(*built[0], nullptr);
  copy.SetName("copy");
  ExpectLineFields(copy);
  // Each copy's sensor meets the other copies' colliders (its own body's are skipped).
  Physics2D::Step();
  // The three objects have four colliders each, but the polygon is disabled, which leaves 3 * 3 =
  // 9.
  EXPECT_EQ(Physics2D::lastStepStats().movingColliders, 9);
  EXPECT_GT(Physics2D::lastStepStats().overlaps, 0);
}

}  // namespace
}  // namespace Velmora::Platform::Testing
