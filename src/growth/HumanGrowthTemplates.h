// The growth panel's templates and claim-button looks: design data on OrganDataHandler.
#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/ObjectTemplate.h"

namespace Velmora {

namespace Platform {
class FieldVisitor;
}

struct HumanGrowthTemplates {
  Platform::ObjectTemplate mainOrganContentPre;  // a region section (OrganInfo)
  Platform::ObjectTemplate subOrganPre;          // a sub-organ row (SubOrganInfo)
  Platform::ObjectTemplate skillPre;             // a skill row (SkillInfo)
  Platform::Sprite claimButtonEnable;
  Platform::Sprite claimButtonDisable;
  Platform::Sprite lockSprite;
  void Fields(Platform::FieldVisitor& f);
};

}  // namespace Velmora
