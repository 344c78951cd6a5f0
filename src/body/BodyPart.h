// One body part: a picture on the body outline covering a group of neuron nodes.
#pragma once

#include <vector>

#include "core/OrganOfBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class Node;

class BodyPart : public Platform::Component {
  VELMORA_COMPONENT(BodyPart)

 public:
  int uniqueId = 0;
  OrganOfBody partplace = OrganOfBody::None;
  int leveltoUnlockThisPart = 1;
  std::vector<Node*> listOfNode;

  void Fields(Platform::FieldVisitor& f) override {
    f("uniqueId", uniqueId);
    f("partplace", partplace);
    f("leveltoUnlockThisPart", leveltoUnlockThisPart);
  }
};

}  // namespace Velmora
