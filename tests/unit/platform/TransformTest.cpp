/*
 * Checks how transforms combine local values along the parent chain, convert between local and
 * world space, and keep their hierarchy in order. Objects are created through the world that the
 * shared scene fixture supplies, and expected positions come from applying scale, then rotation,
 * then translation at each level. Rotation is in degrees about z, with positive angles turning x
 * towards y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"

namespace Velmora::Platform::Testing {
namespace {

using Transforms = SceneTest;

// Compares within a tolerance because turning by 90° in floats leaves tiny remainders where the
// exact result is 0.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(Transforms, WorldValuesComposeTranslateRotateScale) {
  struct Case {
    Vec3 parentPosition;
    float parentRotation;
    Vec3 parentScale;
    Vec3 childLocal;
    Vec3 expectedWorld;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
      {{10, 0, 1}, 0, {1, 1, 1}, {1, 2, 3}, {11, 2, 4}},
      {{0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 0}, 0, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
      // Scale applies before rotation: (1,1) scaled to (2,1), turned 90° to (-1,2).
      {{5, 5, 0}, 90, {2, 1, 1}, {1, 1, 0}, {4, 7, 0}},
      {{0, 0, 0}, -180, {1, 1, 1}, {1, 2, 0}, {-1, -2, 0}},
  };
  for (const Case& c : cases) {
    GameObject& parent = world->CreateObject("parent");
    parent.transform().SetLocalPosition(c.parentPosition);
    parent.transform().SetLocalRotation(c.parentRotation);
    parent.transform().SetLocalScale(c.parentScale);
    GameObject& child = world->CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition(c.childLocal);
    ExpectNear(child.transform().position(), c.expectedWorld);
    ExpectNear(parent.transform().TransformPoint(c.childLocal), c.expectedWorld);
    // The way back undoes the steps in reverse order. This needs non-zero parent scales, which the
    // cases above keep to.
    ExpectNear(parent.transform().InverseTransformPoint(c.expectedWorld), c.childLocal);
    world->DestroyImmediate(parent);
  }
}

TEST_F(Transforms, CachedWorldFollowsAncestorChanges) {
  Transform& a = world->CreateObject("a").transform();
  Transform& b = world->CreateObject("b", &a).transform();
  Transform& c = world->CreateObject("c", &b).transform();
  c.SetLocalPosition({1, 0, 0});
  // Reading the position before changing the ancestors gives the cache a value that would be stale
  // afterwards.
  ExpectNear(c.position(), {1, 0, 0});
  a.SetLocalPosition({0, 5, 0});
  ExpectNear(c.position(), {1, 5, 0});
  b.SetLocalRotation(90);
  // Turning b takes c's offset from (1, 0) to (0, 1), and a's (0, 5) is added to that.
  ExpectNear(c.position(), {0, 6, 0});
  EXPECT_FLOAT_EQ(c.rotation(), 90);
  a.SetLocalScaleZ(3);
  EXPECT_FLOAT_EQ(c.lossyScale().z, 3);
  c.SetPosition({2, 2, 0});
  ExpectNear(c.position(), {2, 2, 0});
  // SetPosition works back to a local value: (2, 2) less a's (0, 5) is (2, -3), and turning it by
  // -90° gives (-3, -2).
  ExpectNear(c.localPosition(), {-3, -2, 0});
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalValues) {
  Transform& parent = world->CreateObject("parent").transform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  Transform& kept = world->CreateObject("kept").transform();
  kept.SetLocalPosition({10, 4, 0});
  kept.SetLocalRotation(30);
  kept.SetParent(&parent);
  ExpectNear(kept.position(), {10, 4, 0});
  EXPECT_NEAR(kept.rotation(), 30, 1e-4);
  ExpectNear(kept.lossyScale(), {1, 1, 1});
  // The offset from the parent is (0, 4). Turned back by 90° it is (4, 0), and halved by the
  // parent's scale (2, 0).
  ExpectNear(kept.localPosition(), {2, 0, 0});

  Transform& local = world->CreateObject("local").transform();
  local.SetLocalPosition({1, 0, 0});
  local.SetParent(&parent, /*worldPositionStays=*/false);
  ExpectNear(local.localPosition(), {1, 0, 0});
  // Here the world position gives way instead: (1, 0) doubled and turned is (0, 2), added to (10,
  // 0).
  ExpectNear(local.position(), {10, 2, 0});

  // Under its own child: refused.
  parent.SetParent(&kept);
  // Accepting the call would have closed a loop in the parent chain, so the parent stays a root.
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(Transforms, FindChildrenAndSiblingOrder) {
  Transform& root = world->CreateObject("root").transform();
  Transform& bg = world->CreateObject("bg", &root).transform();
  Transform& cost = world->CreateObject("Cost", &bg).transform();
  Transform& second = world->CreateObject("second", &root).transform();
  EXPECT_EQ(root.Find("bg/Cost"), &cost);
  EXPECT_EQ(root.Find("bg/Missing"), nullptr);
  // An empty path has no step to follow and yields the transform itself, while a name that is not
  // found yields null.
  EXPECT_EQ(root.Find(""), &root);
  EXPECT_EQ(root.childCount(), 2);
  EXPECT_EQ(root.GetChild(1), &second);
  EXPECT_EQ(root.GetChild(2), nullptr);

  second.SetSiblingIndex(0);
  EXPECT_EQ(root.GetChild(0), &second);
  // Moving a sibling to the front shifts those it passes by one, so bg goes from 0 to 1 without
  // being touched.
  EXPECT_EQ(bg.GetSiblingIndex(), 1);
  second.SetAsLastSibling();
  EXPECT_EQ(second.GetSiblingIndex(), 1);
  EXPECT_EQ(cost.root(), &root);
  EXPECT_TRUE(cost.IsChildOf(root));
  EXPECT_FALSE(root.IsChildOf(cost));
}

}  // namespace
}  // namespace Velmora::Platform::Testing
