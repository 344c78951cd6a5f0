// A sub-organ row of the growth panel: the body part's icon, name, lock and completion,
// and the expandable list of its skill rows. The completion is refreshed every second
// from the skill rows, shown or not.
#pragma once

#include <vector>

#include "core/OrganOfBody.h"
#include "growth/HumanGrowthData.h"
#include "platform/Callbacks.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class BodyPart;
class SkillInfo;

class SubOrganInfo : public Platform::Component {
  VELMORA_COMPONENT(SubOrganInfo)

 public:
  static constexpr float kOpenArrowDegrees = -90;

  // Tutorial: remove the hand on the claim button root.
  static Platform::Callbacks<> onDestroyTaphandOnClaimButtonRoot;

  // The plain mean of the skills' percentages; 0 for a row without skills.
  static float MeanPercentage(const std::vector<float>& percentages);
  // "50%": the whole part of the mean.
  static std::string PercentText(float percentage);

  OrganOfBody organType = OrganOfBody::None;
  Platform::ObjectRef<Platform::Image> icon;
  Platform::ObjectRef<Platform::Text> sunOrganName;
  Platform::ObjectRef<Platform::Text> percentage;
  Platform::ObjectRef<Platform::GameObject> lockImage;
  Platform::ObjectRef<Platform::Image> arrow;
  Platform::ObjectRef<Platform::Image> arrow_Down;
  Platform::ObjectRef<Platform::Button> buttonToExpand;
  Platform::ObjectRef<Platform::Transform> skillRoot;
  SubOrganData* subOrganData = nullptr;  // the design data's sub-organ; set before InitPanel
  std::vector<Platform::ObjectRef<SkillInfo>> skillInfoList;
  float numOfCellGenerated = 0;
  int numOfInfo = 0;
  Platform::ObjectRef<BodyPart> bodyPart;
  float percentage_Progress = 0;

  void Fields(Platform::FieldVisitor& f) override;
  void OnDestroy() override;

  void InitPanel();
  SkillInfo* InstantiateSkill();
  void UpdatePanel();
  void OnUnlockPart();
  void OnClickOnArrow();
  void OnCellHit();

  // False when the sub-organ's id names no body part of its region.
  bool available() const { return bodyPart.Get() != nullptr; }
  bool skillsShown() const;

  static void ResetStatics();

 private:
  Platform::Callbacks<>::Token unlockToken_ = 0;
  std::vector<float> percentages_;  // kept: every cell hit fills it, none allocates
};

}  // namespace Velmora
