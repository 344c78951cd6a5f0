// The designer's network numbering and wiring on a small hand-built region: depth-first
// order over active objects, stable renumbering, holders that keep world positions, mask
// wiring and the check cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/BodyPart.h"
#include "network/Node.h"
#include "network/editor/NodeEditor.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/FreshGame.h"

namespace Velmora {
namespace {

using Platform::GameObject;

// Each test gets a fresh hand-built region whose objects live in the world that `scoped_` owns,
// while the class keeps plain pointers to them. The tests call the editor's methods directly, with
// no frame run, and then read ids, names, parents and mask links back from the objects. The two
// vectors list objects in depth-first order, inactive ones included, so an index is the place in
// the hierarchy and not the expected id.
class NodeEditorTest : public Testing::FreshGame, public ::testing::Test {
 protected:
  NodeEditorTest() {
    Platform::World& w = scoped_.world();
    region_ = &w.CreateObject("Head");
    editor_ = &region_->AddComponent<NodeEditor>();
    GameObject& parts = w.CreateObject("Parts", &region_->transform());
    GameObject& nodes = w.CreateObject("Nodes", &region_->transform());
    GameObject& masks = w.CreateObject("Masks", &region_->transform());
    // Parts: a, b (with c inside it), then an inactive d.
    for (const char* name : {"a", "b", "d"}) {
      GameObject& part = w.CreateObject(name, &parts.transform());
      part.transform().SetPosition({static_cast<float>(name[0] - 'a'), 2, 0});
      part.AddComponent<BodyPart>();
      partObjects_.push_back(&part);
    }
    GameObject& c = w.CreateObject("c", &partObjects_[1]->transform());
    c.AddComponent<BodyPart>();
    // Parts a, b and d were pushed first, so c goes in at index 2 to stand after its parent b.
    // That moves d to index 3, which the next line relies on.
    partObjects_.insert(partObjects_.begin() + 2, &c);
    partObjects_[3]->SetActive(false);
    // Nodes: two groups, the second's first node nested one deeper; one inactive node.
    for (int group = 0; group < 2; ++group) {
      GameObject& g = w.CreateObject("g" + std::to_string(group), &nodes.transform());
      for (int k = 0; k < 2; ++k) {
        GameObject& node = w.CreateObject("n", &g.transform());
        // 99 lies outside the ids that numbering can hand out here, so a node that was passed over
        // still shows it.
        node.AddComponent<Node>().uniqueId = 99;
        nodeObjects_.push_back(&node);
      }
    }
    GameObject& deep = w.CreateObject("deep", &nodeObjects_[2]->transform());
    deep.AddComponent<Node>();
    // Index 3 puts the nested node straight after its parent at index 2 and moves the second
    // group's other node to 4.
    nodeObjects_.insert(nodeObjects_.begin() + 3, &deep);
    nodeObjects_[1]->SetActive(false);
    // Masks: an outer sprite with an inner one for the first two parts only.
    for (int i = 0; i < 2; ++i) {
      GameObject& outer = w.CreateObject("m" + std::to_string(i), &masks.transform());
      outer.AddComponent<Platform::SpriteRenderer>();
      GameObject& inner = w.CreateObject("in", &outer.transform());
      inner.AddComponent<Platform::SpriteRenderer>();
    }
    editor_->bodyPartRoot = &parts;
    editor_->bodyPartRootForMask = &parts;
    editor_->maskRoot = &masks;
  }

  BodyPart& Part(int i) { return *partObjects_[i]->GetComponent<BodyPart>(); }
  Node& NodeAt(int i) { return *nodeObjects_[i]->GetComponent<Node>(); }

  Platform::ScopedWorld scoped_;
  GameObject* region_ = nullptr;
  NodeEditor* editor_ = nullptr;
  std::vector<GameObject*> partObjects_;  // a, b, c (inside b), d (inactive)
  std::vector<GameObject*> nodeObjects_;  // g0/n, g0/n (inactive), g1/n, g1/n/deep, g1/n
};

// Inactive objects keep their old id and name and use up no number: the node at index 1 stays 99
// while the one after it gets 2.
TEST_F(NodeEditorTest, NumbersActiveNodesFromOneAndPartsFromZeroDepthFirst) {
  const std::string inactiveName = nodeObjects_[1]->name();
  editor_->AssignUniqurId();
  const std::vector<int> nodeIds = {NodeAt(0).uniqueId, NodeAt(1).uniqueId, NodeAt(2).uniqueId,
                                    NodeAt(3).uniqueId, NodeAt(4).uniqueId};
  EXPECT_EQ(nodeIds, (std::vector<int>{1, 99, 2, 3, 4}));
  EXPECT_EQ(nodeObjects_[3]->name(), "3");
  EXPECT_EQ(nodeObjects_[1]->name(), inactiveName);
  // `currentId` is left at the next free number. A second run must start again from 1, or the last
  // node would get 8 instead of 4.
  EXPECT_EQ(editor_->currentId, 5);
  editor_->AssignUniqurId();
  EXPECT_EQ(NodeAt(4).uniqueId, 4) << "renumbering an unchanged hierarchy is stable";

  // The inactive part gets a marker value of its own. Parts share `currentId` with the nodes, so
  // their numbering has to reset it from 5 to 0 first; after ids 0 to 2 it stands at 3.
  Part(3).uniqueId = 42;
  editor_->AssignUniqueIdToBodyPart();
  EXPECT_EQ((std::vector<int>{Part(0).uniqueId, Part(1).uniqueId, Part(2).uniqueId, Part(3).uniqueId}),
            (std::vector<int>{0, 1, 2, 42}));
  EXPECT_EQ(partObjects_[2]->name(), "2");
  EXPECT_EQ(editor_->currentId, 3);
}

// Each active part gets a new parent named after its number. The holder carries no `BodyPart`,
// since one there would be counted as a further part by later numbering.
TEST_F(NodeEditorTest, HoldersAreNumberedAndKeepEveryPartWhereItWas) {
  const Platform::Vec3 before = partObjects_[1]->transform().position();
  Platform::Transform* oldParent = partObjects_[2]->transform().parent();
  editor_->CreateEmptyparent();
  for (int i = 0; i < 3; ++i) {
    Platform::Transform* holder = partObjects_[i]->transform().parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject().name(), std::to_string(i));
    EXPECT_EQ(holder->gameObject().GetComponent<BodyPart>(), nullptr);
  }
  // The holder takes the part's old place in the tree: c now sits under holder 2, which itself
  // sits under b.
  EXPECT_EQ(partObjects_[2]->transform().parent()->parent(), oldParent);
  const Platform::Vec3 after = partObjects_[1]->transform().position();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);
  EXPECT_EQ(partObjects_[3]->transform().parent()->gameObject().name(), "Parts")
      << "an inactive part is left alone";
}

// Mask child i belongs to active part i: its own sprite becomes the outside mask and its first
// child's sprite the inside mask. A part without a mask child keeps null links and adds one entry
// to the returned list.
TEST_F(NodeEditorTest, MasksAreWiredByPositionAndTheCursorTogglesPairs) {
  const std::vector<std::string> problems = editor_->AssignOrganImage();
  GameObject* masks = editor_->maskRoot.Get();
  EXPECT_EQ(Part(0).outSideMask.Get(),
            masks->transform().GetChild(0)->gameObject().GetComponent<Platform::SpriteRenderer>());
  EXPECT_EQ(Part(1).insideMask.Get(), masks->transform()
                                          .GetChild(1)
                                          ->GetChild(0)
                                          ->gameObject()
                                          .GetComponent<Platform::SpriteRenderer>());
  ASSERT_EQ(problems.size(), 1u) << "the third part has no mask child";
  EXPECT_EQ(Part(2).outSideMask.Get(), nullptr);

  // From -1 the first check only moves the cursor to 0 and hides nothing. The next one, made at 0,
  // switches off part 0 and mask 0 together and leaves the cursor at 1.
  editor_->index = -1;
  editor_->CheckOrganImage();
  EXPECT_EQ(editor_->index, 0);
  EXPECT_TRUE(partObjects_[0]->activeSelf());
  editor_->CheckOrganImage();
  EXPECT_EQ(editor_->index, 1);
  EXPECT_FALSE(partObjects_[0]->activeSelf());
  EXPECT_FALSE(masks->transform().GetChild(0)->gameObject().activeSelf());
  // Stepping back from 1 to 0 makes the next check act on pair 0 again, which switches it back on.
  // That check ends at 1, so the increase gives 2.
  editor_->DeacreseIndex();
  editor_->CheckOrganImage();
  EXPECT_TRUE(partObjects_[0]->activeSelf());
  editor_->increaseIndex();
  EXPECT_EQ(editor_->index, 2);
}

}  // namespace
}  // namespace Velmora
