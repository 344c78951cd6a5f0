// The controller of one body region: its design data, its lock state and its parts.
#pragma once

#include <vector>

#include "core/OrganOfBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

class BodyPart;
class Node;

class BaseController : public Platform::Component {
  VELMORA_COMPONENT(BaseController)

 public:
  OrganOfBody organType = OrganOfBody::None;
  std::vector<Platform::ObjectRef<BodyPart>> allpartsInfo;

  void Fields(Platform::FieldVisitor& f) override {
    f("organType", organType);
    f("allpartsInfo", allpartsInfo);
  }

  void ReadData() {}
  void Init() {}
  void UpdateAllPartOnLevelUpdate() {}
};

}  // namespace Velmora
