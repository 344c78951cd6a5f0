// The level designer's numbering and wiring of a region's network in the body scene:
// node and body-part ids, numbered holder objects for the parts, each part's two mask
// sprites, and a cursor that toggles a part and its mask on and off to check them. Run
// by hand outside play (velmora_designer network ...); the game never calls it. Ids are
// stored in saves, so renumbering a finished scene loses the stored progress.
//
// Every walk is the depth-first order of the hierarchy over active objects: an inactive
// object and everything below it is skipped.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class NodeEditor : public Platform::Component {
  VELMORA_COMPONENT(NodeEditor)

 public:
  Platform::ObjectRef<Platform::GameObject> bodyPartRoot;
  int currentId = 0;
  Platform::ObjectRef<Platform::GameObject> maskRoot;
  Platform::ObjectRef<Platform::GameObject> bodyPartRootForMask;
  int index = 0;

  void Fields(Platform::FieldVisitor& f) override;

  // Every Node below this object gets 1, 2, 3, ... as id and object name.
  void AssignUniqurId();
  // Every BodyPart below bodyPartRoot is moved into a new empty holder named after its
  // position (0, 1, ...) under its old parent, keeping its place in the world.
  void CreateEmptyparent();
  // Every BodyPart below bodyPartRoot gets 0, 1, 2, ... as id and object name.
  void AssignUniqueIdToBodyPart();
  // The i-th BodyPart below bodyPartRootForMask takes maskRoot's i-th child as its outer
  // mask and that child's first child as its inner one. Returns one line per part whose
  // mask objects are missing (the part is left as it was).
  std::vector<std::string> AssignOrganImage();
  // Switches the index-th child of bodyPartRootForMask and of maskRoot (on to off, off to
  // on), then moves the cursor on; with a negative cursor only the cursor moves.
  void CheckOrganImage();
  void increaseIndex() { ++index; }
  void DeacreseIndex() { --index; }
};

}  // namespace Velmora
