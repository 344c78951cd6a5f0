// A region section of the growth panel: the region's title and its sub-organ rows.
#pragma once

#include <vector>

#include "core/OrganOfBody.h"
#include "growth/HumanGrowthData.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Widgets.h"

namespace Velmora {

class BaseController;
class SubOrganInfo;

class OrganInfo : public Platform::Component {
  VELMORA_COMPONENT(OrganInfo)

 public:
  OrganOfBody organType = OrganOfBody::None;
  Platform::ObjectRef<Platform::Text> organName;
  Platform::ObjectRef<Platform::Transform> subOrganRoot;
  BaseController* controller = nullptr;        // set by the panel
  HumanGrowthData* humanGrowthData = nullptr;  // null when the region has no growth data
  std::vector<SubOrganData>* subOrgandataList = nullptr;
  std::vector<Platform::ObjectRef<SubOrganInfo>> subOrganInfoList;
  float percentage_Progress = 0;

  void Fields(Platform::FieldVisitor& f) override;

  void InitPanel();
  SubOrganInfo* InstantiateSubOrgan();
  void UpdatePanel();
  // The mean of the rows' completion; 0 for a section without rows.
  void Operate();

 private:
  std::vector<float> rows_;  // kept: refilled at every update without allocating
};

}  // namespace Velmora
