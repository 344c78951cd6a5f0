/*
 * Builds one region's section of the growth panel from the design data and averages its rows.
 * InitPanel looks the region up by organType, which must be set first, then sets the title and
 * makes a bound row per sub-organ. Operate averages the percentages the rows already hold; it does
 * not refresh them.
 */
#include "growth/OrganInfo.h"

#include <string>

#include "growth/OrganDataHandler.h"
#include "growth/SubOrganInfo.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace Velmora {

void OrganInfo::Fields(Platform::FieldVisitor& f) {
  f("organName", organName);
  f("subOrganRoot", subOrganRoot);
}

void OrganInfo::InitPanel() {
  OrganDataHandler* data = OrganDataHandler::Instance;
  humanGrowthData = data ? data->GetData(organType) : nullptr;
  subOrgandataList = humanGrowthData ? &humanGrowthData->subOrgandataList : nullptr;
  UpdatePanel();
  if (!subOrgandataList) return;
  for (SubOrganData& subOrgan : *subOrgandataList) {
    SubOrganInfo* row = InstantiateSubOrgan();
    if (!row) continue;
    // The row keeps a pointer into the region's vector, so that vector must not grow or be
    // replaced while rows exist.
    row->subOrganData = &subOrgan;
    // Named by id, so scripts and tests reach a row by a stable path.
    row->gameObject().SetName("SubOrgan" + std::to_string(subOrgan.uniqueId));
    row->organType = organType;
    row->InitPanel();
    subOrganInfoList.emplace_back(row);
  }
}

SubOrganInfo* OrganInfo::InstantiateSubOrgan() {
  return OrganDataHandler::InstantiateRow<SubOrganInfo>(&HumanGrowthTemplates::subOrganPre,
                                                        subOrganRoot.Get());
}

void OrganInfo::UpdatePanel() {
  if (Platform::Text* text = organName.Get()) {
    text->SetText(humanGrowthData ? humanGrowthData->OrganName : std::string());
  }
}

void OrganInfo::Operate() {
  rows_.clear();
  for (const auto& ref : subOrganInfoList) {
    // A row that is gone enters as 0 and pulls the mean down instead of dropping out.
    rows_.push_back(ref.Get() ? ref.Get()->percentage_Progress : 0.0f);
  }
  percentage_Progress = SubOrganInfo::MeanPercentage(rows_);
}

}  // namespace Velmora
