// The scene's growth data: every region's tree, the growth panel's templates, and the
// lookups the body parts, the panel and the level-up popup use. While it is set up it
// answers the body parts' name and DNA questions.
#pragma once

#include <string>
#include <vector>

#include "growth/HumanGrowthTemplates.h"
#include "growth/OrganData.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Velmora {

class OrganDataHandler : public Platform::Component {
  VELMORA_COMPONENT(OrganDataHandler)

 public:
  // The first OrganDataHandler set up keeps it.
  static OrganDataHandler* Instance;

  std::vector<OrganData> organDataList;
  HumanGrowthTemplates organTemplates;

  void Fields(Platform::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The first entry's data for the region; null when the region has none (bad design
  // data, reported once at load).
  HumanGrowthData* GetData(OrganOfBody organType);
  const HumanGrowthData* GetData(OrganOfBody organType) const;

  // The names of the parts that unlock at the current level, in region and part order.
  std::vector<std::string> GetLevelUpInfoText() const;
  // The same for an explicit id list (the popup's rule, testable without a game).
  std::vector<std::string> NamesOfIds(const std::vector<int>& ids) const;

  // Ids in the data that name no body part or node of the scene: one log line each,
  // "file: sub-organ 7 names no body part of Head". Returns how many were found.
  int ReportUnmatchedIds() const;

  // A copy of one of the growth panel's templates under `root`, as its component T; null
  // before the growth data is set up, without a root or without that template.
  template <class T>
  static T* InstantiateRow(Platform::ObjectTemplate HumanGrowthTemplates::*row,
                           Platform::Transform* root) {
    Platform::GameObject* copy = InstantiateRowObject(row, root);
    return copy ? copy->GetComponent<T>() : nullptr;
  }

 private:
  static Platform::GameObject* InstantiateRowObject(
      Platform::ObjectTemplate HumanGrowthTemplates::*row, Platform::Transform* root);
};

}  // namespace Velmora
