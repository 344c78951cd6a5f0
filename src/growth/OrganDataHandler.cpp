/*
 * Keeps the growth data of the body regions and the row templates, and serves them through one
 * live instance. Awake claims that instance and installs two lookups on BodyPart, which go through
 * GetData to a region's names and DNA list. Start then compares the ids in the data with the parts
 * and nodes in the world and logs the mismatches. OnDestroy withdraws the lookups, so they last
 * only as long as the instance.
 */
#include "growth/OrganDataHandler.h"

#include <set>
#include <utility>

#include "body/BodyPart.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "platform/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/World.h"

namespace Velmora {

OrganDataHandler* OrganDataHandler::Instance = nullptr;

void OrganDataHandler::Fields(Platform::FieldVisitor& f) {
  f("organDataList", organDataList);
  f("organTemplates", organTemplates);
}

// The member pointer picks the template, so &HumanGrowthTemplates::skillPre builds a skill row.
// Callers must handle null, returned without an instance, a root or a filled template.
Platform::GameObject* OrganDataHandler::InstantiateRowObject(
    Platform::ObjectTemplate HumanGrowthTemplates::*row, Platform::Transform* root) {
  if (!Instance || !root || (Instance->organTemplates.*row).empty()) return nullptr;
  return &Platform::World::Current().Instantiate(Instance->organTemplates.*row, root);
}

void OrganDataHandler::Awake() {
  // A second handler stays passive: it installs nothing, and the Instance checks in Start and
  // OnDestroy skip it too.
  if (Instance) return;
  Instance = this;
  // Captures nothing and reads Instance on each call; a region without data yields an empty name.
  BodyPart::partNameOf = [](OrganOfBody region, int uniqueId) {
    const HumanGrowthData* data = Instance ? Instance->GetData(region) : nullptr;
    return data ? data->GetPartName(uniqueId) : std::string();
  };
  BodyPart::partCarriesDna = [](OrganOfBody region, int uniqueId) {
    const HumanGrowthData* data = Instance ? Instance->GetData(region) : nullptr;
    return data && data->CheckIfContainDNA(uniqueId);
  };
  for (OrganOfBody region : kControllerOrder) {
    if (!GetData(region)) {
      Platform::Log::Write("Growth data: no entry for " + std::string(OrganName(region)) +
                           "; its parts have no names and pay no DNA");
    }
  }
}

void OrganDataHandler::Start() {
  if (Instance == this) ReportUnmatchedIds();
}

void OrganDataHandler::OnDestroy() {
  if (Instance != this) return;
  Instance = nullptr;
  BodyPart::partNameOf = nullptr;
  BodyPart::partCarriesDna = nullptr;
}

// The first entry for a region wins. The pointer leads into organDataList, so resizing that list
// invalidates it.
HumanGrowthData* OrganDataHandler::GetData(OrganOfBody organType) {
  for (OrganData& entry : organDataList) {
    if (entry.organType == organType) return &entry.data;
  }
  return nullptr;
}

const HumanGrowthData* OrganDataHandler::GetData(OrganOfBody organType) const {
  return const_cast<OrganDataHandler*>(this)->GetData(organType);
}

std::vector<std::string> OrganDataHandler::GetLevelUpInfoText() const {
  GameManager* game = GameManager::Instance;
  return game ? NamesOfIds(game->GetIdsOfUnlockLevel()) : std::vector<std::string>{};
}

std::vector<std::string> OrganDataHandler::NamesOfIds(const std::vector<int>& ids) const {
  std::vector<std::string> names;
  const std::size_t entries = organDataList.size();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The size of names marks progress: while every earlier id has matched, it equals i here, and
    // one push ends both loops. An id without a match adds no placeholder.
    for (std::size_t e = 0; e < entries && names.size() <= i; ++e) {
      for (const SubOrganData& subOrgan : organDataList[e].data.subOrgandataList) {
        if (subOrgan.uniqueId != ids[i]) continue;
        names.push_back(subOrgan.SubOrganName);
        if (names.size() > i) break;
      }
    }
  }
  return names;
}

int OrganDataHandler::ReportUnmatchedIds() const {
  // Keyed by region and id together, so node 3 of Head cannot satisfy skill 3 of Torso.
  std::set<std::pair<OrganOfBody, int>> parts, nodes;
  Platform::World& world = Platform::World::Current();
  world.ForEach<BodyPart>([&](BodyPart& part) { parts.emplace(part.partplace, part.uniqueId); },
                          true);
  world.ForEach<Node>([&](Node& node) { nodes.emplace(node.nodePlace, node.uniqueId); }, true);
  int unmatched = 0;
  std::set<OrganOfBody> seen;
  for (const OrganData& entry : organDataList) {
    if (!seen.insert(entry.organType).second) continue;  // only the first entry is used
    const std::string region(OrganName(entry.organType));
    for (const SubOrganData& subOrgan : entry.data.subOrgandataList) {
      if (!parts.count({entry.organType, subOrgan.uniqueId})) {
        ++unmatched;
        Platform::Log::Write(entry.dataAsset + ": sub-organ " + std::to_string(subOrgan.uniqueId) +
                             " names no body part of " + region);
      }
      for (const SkillData& skill : subOrgan.skillList) {
        if (!nodes.count({entry.organType, skill.uniqueId})) {
          ++unmatched;
          Platform::Log::Write(entry.dataAsset + ": skill " + std::to_string(skill.uniqueId) +
                               " names no node of " + region);
        }
      }
    }
  }
  return unmatched;
}

}  // namespace Velmora
