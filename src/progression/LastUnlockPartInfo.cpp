#include "progression/LastUnlockPartInfo.h"

#include <string>

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/render/SpriteRenderer.h"

namespace Velmora {

void to_json(Platform::Json& j, const PartImageRef& ref) {
  const Platform::GameObject* object = ref.Get();
  j = object ? Platform::Json(object->Path()) : Platform::Json(nullptr);
}

void from_json(const Platform::Json&, PartImageRef& ref) {
  ref.Reset();
}

namespace {

BodyPart* FindPart(OrganOfBody organ, int id) {
  GameManager* game = GameManager::Instance;
  BaseController* controller = game ? game->GetController(organ) : nullptr;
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
  if (!Platform::FromJsonText(stored, read) || !FindPart(read.organType, read.partId)) {
    Platform::Log::Write(std::string(kStoreKey) + " names no body part (" + stored +
                         "); starting from Head, part 0");
    SetLastPartData(OrganOfBody::Head, 0);
    return;
  }
  SetLastPartData(read.organType, read.partId);
}

}  // namespace Velmora
