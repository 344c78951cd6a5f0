/*
 * Keeps the last unlocked part as JSON and checks it against the scene at start. Both the start-up
 * path and a new unlock end in SetLastPartData, which finds the picture again and rewrites the
 * record. The game manager and its regions must be in place before SetDataOnLunch, or a good
 * record seems to name no part and is replaced by Head, part 0.
 */
#include "progression/LastUnlockPartInfo.h"

#include <string>

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameManager.h"
#include "platform/Prefs.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/StoredCounter.h"

namespace Velmora {

void to_json(Platform::Json& j, const PartImageRef& ref) {
  const Platform::GameObject* object = ref.Get();
  j = object ? Platform::Json(object->Path()) : Platform::Json(nullptr);
}

void from_json(const Platform::Json&, PartImageRef& ref) {
  ref.Reset();
}

namespace {

BaseController* FindRegion(OrganOfBody organ) {
  GameManager* game = GameManager::Instance;
  return game ? game->GetController(organ) : nullptr;
}

BodyPart* FindPart(OrganOfBody organ, int id) {
  BaseController* controller = FindRegion(organ);
  return controller ? controller->GetBodyPart(id) : nullptr;
}

}  // namespace

void LastUnlockPartInfo::SetLastPartData(OrganOfBody _organType, int _partId) {
  organType = _organType;
  partId = _partId;
  BodyPart* bodyPart = FindPart(organType, partId);
  Platform::SpriteRenderer* image = bodyPart ? bodyPart->partImage.Get() : nullptr;
  part = PartImageRef(image ? &image->gameObject() : nullptr);
  Platform::Prefs::SetString(kStoreKey, Platform::ToJsonText(*this));
}

void LastUnlockPartInfo::SetDataOnLunch() {
  const std::string stored = Platform::Prefs::GetString(kStoreKey);
  if (stored.empty()) {
    SetLastPartData(OrganOfBody::Head, 0);
    return;
  }
  LastUnlockPartInfo read;
  const char* problem = nullptr;
  // Once FindPart succeeds the region is known to exist, which is why the next branch uses
  // FindRegion's result without a null test.
  if (!Platform::FromJsonText(stored, read) || !FindPart(read.organType, read.partId)) {
    problem = "names no body part";
  } else if (!FindRegion(read.organType)->IsUnlock()) {
    // Only an open region's parts can have been unlocked.
    problem = "names a part of a locked region";
  }
  if (problem) {
    // Reported before the fallback is saved, because the report backs up the old text that
    // SetLastPartData overwrites.
    ReportStoredValue(kStoreKey, stored, std::string(problem) + "; starting from Head, part 0");
    SetLastPartData(OrganOfBody::Head, 0);
    return;
  }
  SetLastPartData(read.organType, read.partId);
}

}  // namespace Velmora
