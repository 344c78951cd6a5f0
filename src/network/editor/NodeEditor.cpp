/*
 * Numbers and wires nodes, body parts and masks by their position in the hierarchy. The commands
 * that assign or regroup first take a flat list from Below and then work through it in order, so
 * what is active at that moment decides which number or mask an object gets. CheckOrganImage
 * instead addresses children directly by index.
 */
#include "network/editor/NodeEditor.h"

#include "body/BodyPart.h"
#include "network/Node.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace Velmora {
namespace {

// Parents come before their children, and siblings in child order. The root itself is neither
// collected nor tested, so an inactive root is still searched.
template <class T>
void CollectBelow(Platform::Transform& root, std::vector<T*>& out) {
  for (Platform::Transform* child : root.children()) {
    Platform::GameObject& object = child->gameObject();
    if (!object.activeSelf()) continue;
    if (T* found = object.GetComponent<T>()) out.push_back(found);
    CollectBelow(*child, out);
  }
}

template <class T>
std::vector<T*> Below(Platform::GameObject* root) {
  std::vector<T*> found;
  if (root) CollectBelow(root->transform(), found);
  return found;
}

// Looks the child up directly rather than through Below: a child that was switched off would drop
// out of that walk and could not be switched on again.
void Toggle(Platform::GameObject* root, int childIndex) {
  if (!root) return;
  if (Platform::Transform* child = root->transform().GetChild(childIndex)) {
    Platform::GameObject& object = child->gameObject();
    object.SetActive(!object.activeSelf());
  }
}

}  // namespace

void NodeEditor::Fields(Platform::FieldVisitor& f) {
  f("bodyPartRoot", bodyPartRoot);
  f("currentId", currentId);
  f("maskRoot", maskRoot);
  f("bodyPartRootForMask", bodyPartRootForMask);
  f("index", index);
}

// Three active nodes become 1, 2 and 3, and currentId is left at 4. Inactive nodes keep their old
// id and name.
void NodeEditor::AssignUniqurId() {
  currentId = 1;
  for (Node* node : Below<Node>(&gameObject())) {
    node->uniqueId = currentId;
    node->gameObject().SetName(std::to_string(currentId));
    ++currentId;
  }
}

// The list is complete before the first holder is created, so the new objects do not disturb the
// walk. Running it again wraps each part in one more holder.
void NodeEditor::CreateEmptyparent() {
  const std::vector<BodyPart*> parts = Below<BodyPart>(bodyPartRoot.Get());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Platform::Transform& part = parts[i]->transform();
    Platform::Transform* oldParent = part.parent();
    Platform::GameObject& holder = gameObject().world().CreateObject(std::to_string(i), oldParent);
    holder.transform().SetLocalPosition({0, 0, 0});
    part.SetParent(&holder.transform(), true);
  }
}

void NodeEditor::AssignUniqueIdToBodyPart() {
  currentId = 0;
  for (BodyPart* part : Below<BodyPart>(bodyPartRoot.Get())) {
    part->gameObject().SetName(std::to_string(currentId));
    part->uniqueId = currentId;
    ++currentId;
  }
}

// Parts and masks are paired purely by position, so a part that is switched off drops out of the
// list and moves every later part to the mask before. A part is given both masks or neither.
std::vector<std::string> NodeEditor::AssignOrganImage() {
  std::vector<std::string> problems;
  const std::vector<BodyPart*> parts = Below<BodyPart>(bodyPartRootForMask.Get());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Platform::Transform* outer =
        maskRoot ? maskRoot->transform().GetChild(static_cast<int>(i)) : nullptr;
    Platform::Transform* inner = outer ? outer->GetChild(0) : nullptr;
    auto* outerSprite = outer ? outer->gameObject().GetComponent<Platform::SpriteRenderer>() : nullptr;
    auto* innerSprite = inner ? inner->gameObject().GetComponent<Platform::SpriteRenderer>() : nullptr;
    if (!outerSprite || !innerSprite) {
      problems.push_back(parts[i]->gameObject().Path() + ": mask child " + std::to_string(i) +
                         (outer ? " or its first child" : "") + " has no sprite renderer");
      continue;
    }
    parts[i]->outSideMask = outerSprite;
    parts[i]->insideMask = innerSprite;
  }
  return problems;
}

// With index 4, child 4 is toggled under both roots and the cursor becomes 5; DeacreseIndex and a
// second run restore it.
void NodeEditor::CheckOrganImage() {
  if (index >= 0) {
    Toggle(bodyPartRootForMask.Get(), index);
    Toggle(maskRoot.Get(), index);
  }
  ++index;
}

}  // namespace Velmora
