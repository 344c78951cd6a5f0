// A neuron node on a body part: the point lines start and end at.
#pragma once

#include <vector>

#include "core/OrganOfBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class BodyPart;

class Node : public Platform::Component {
  VELMORA_COMPONENT(Node)

 public:
  int uniqueId = 0;                 // unique within the node's region
  int nodePlace_uniqueId = 0;       // the uniqueId of the body part carrying the node
  OrganOfBody nodePlace = OrganOfBody::None;
  Platform::ObjectRef<BodyPart> bodyPart;
  std::vector<Node*> primaryListOfNodeToConnect;    // partners this node drew a line to
  std::vector<Node*> secondaryListOfNodeToConnect;  // partners that drew a line to it

  // A partner in either direction.
  bool isConnected() const {
    return !primaryListOfNodeToConnect.empty() || !secondaryListOfNodeToConnect.empty();
  }

  void Fields(Platform::FieldVisitor& f) override {
    f("uniqueId", uniqueId);
    f("nodePlace", nodePlace);
  }
};

}  // namespace Velmora
