/*
 * Maps the growth tree to and from JSON and answers lookups by id. Loading runs the Fields methods
 * from the region down to its milestones, then checks the milestone rules before handing the data
 * out, so a bad asset fails at load and not in play.
 */
#include "growth/HumanGrowthData.h"

#include <algorithm>

#include "core/IdleCurrencyPrefs.h"
#include "growth/DesignDataFile.h"

namespace Velmora {

// The quoted names are the asset's keys, used for both reading and writing; changing one stops
// existing assets from matching.
void SkillProgressData::Fields(Platform::FieldVisitor& f) {
  f("numberOfCellToHit", numberOfCellToHit);
  f("percentage", percentage);
}

void SkillData::Fields(Platform::FieldVisitor& f) {
  f("uniqueId", uniqueId);
  f("SkillName", SkillName);
  f("DNA_RewardValue", DNA_RewardValue);
  f("nuron_RewardValue", nuron_RewardValue);
  f("skillProgress", skillProgress);
}

void SubOrganData::Fields(Platform::FieldVisitor& f) {
  f("SubOrganName", SubOrganName);
  f("uniqueId", uniqueId);
  f("subOrganSprite", subOrganSprite);
  f("skillList", skillList);
}

void HumanGrowthData::Fields(Platform::FieldVisitor& f) {
  f("OrganName", OrganName);
  f("subOrgandataList", subOrgandataList);
  f("listBodyPartContains_DNA", listBodyPartContains_DNA);
}

bool HumanGrowthData::CheckIfContainDNA(int uniqueId) const {
  return std::find(listBodyPartContains_DNA.begin(), listBodyPartContains_DNA.end(),
                   uniqueId) != listBodyPartContains_DNA.end();
}

// A linear search in list order, so with duplicate ids the earlier sub-organ wins.
std::string HumanGrowthData::GetPartName(int uniqueId) const {
  for (const SubOrganData& subOrgan : subOrgandataList) {
    if (subOrgan.uniqueId == uniqueId) return subOrgan.SubOrganName;
  }
  return "";
}

HumanGrowthData LoadHumanGrowthData(const std::string& assetName) {
  HumanGrowthData data = DesignDataFile::Load<HumanGrowthData>(assetName);
  // These rules span whole lists or limit values, which the field listing does not express, so
  // they are checked once everything is read.
  for (const SubOrganData& subOrgan : data.subOrgandataList) {
    for (const SkillData& skill : subOrgan.skillList) {
      // Every skill row has four fill images to match.
      if (skill.skillProgress.size() != SkillData::kMilestones) {
        throw Platform::SceneFileError(assetName + ": skill " + std::to_string(skill.uniqueId) +
                                       ": skillProgress needs exactly 4 milestones");
      }
      // Zero is accepted: counts add to the milestones before them, so such a step is reached
      // together with the previous one.
      for (const SkillProgressData& step : skill.skillProgress) {
        if (step.numberOfCellToHit < 0) {
          throw Platform::SceneFileError(assetName + ": skill " +
                                         std::to_string(skill.uniqueId) +
                                         ": numberOfCellToHit cannot be negative");
        }
      }
    }
  }
  return data;
}

std::string HumanGrowthDataText(HumanGrowthData& data) { return DesignDataFile::Text(data); }

}  // namespace Velmora
