// A region's growth tree as design data: the region (organ) has sub-organs, one per body
// part; each sub-organ has skills, one per node; each skill has four milestones counted in
// arriving cells. One JSON asset per region under data/growth/, read while the game runs
// and never written by it (a skill's nuron reward is set in memory by its panel row).
#pragma once

#include <string>
#include <vector>

#include "core/IdleCurrency.h"
#include "platform/render/Sprite.h"

namespace Velmora {

namespace Platform {
class FieldVisitor;
}

struct SkillProgressData {
  int numberOfCellToHit = 0;  // on top of the milestones before it
  float percentage = 0;       // as given to the import; informational
  void Fields(Platform::FieldVisitor& f);
};

struct SkillData {
  static constexpr int kMilestones = 4;

  int uniqueId = 0;  // the node of the same region whose cells count for the skill
  std::string SkillName;
  int DNA_RewardValue = 0;
  IdleCurrency nuron_RewardValue;
  std::vector<SkillProgressData> skillProgress = std::vector<SkillProgressData>(kMilestones);
  void Fields(Platform::FieldVisitor& f);
};

struct SubOrganData {
  std::string SubOrganName;
  int uniqueId = 0;  // the body part of the same region the sub-organ stands for
  Platform::Sprite subOrganSprite;
  std::vector<SkillData> skillList;
  void Fields(Platform::FieldVisitor& f);
};

struct HumanGrowthData {
  std::string OrganName;
  std::vector<SubOrganData> subOrgandataList;
  std::vector<int> listBodyPartContains_DNA;
  void Fields(Platform::FieldVisitor& f);

  bool CheckIfContainDNA(int uniqueId) const;
  // The first sub-organ's name with that id; "" when none has it.
  std::string GetPartName(int uniqueId) const;
};

// Reads a growth asset ("data/growth/head.json"). Throws Platform::SceneFileError naming
// the file and the field on anything that does not fit.
HumanGrowthData LoadHumanGrowthData(const std::string& assetName);
// The asset's text as the designer tools write it (two-space indent, final line feed).
std::string HumanGrowthDataText(HumanGrowthData& data);

}  // namespace Velmora
