// The record of the last body part the player unlocked, kept in the store as JSON under
// "LastUnlockPartData"; the tutorial places the camera on it at start.
#pragma once

#include "core/OrganOfBody.h"
#include "platform/JsonRecord.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"

namespace Velmora {

// The part picture's object. Written to the store as the object's path so a person can
// read it; never read back, since the record looks the picture up again.
struct PartImageRef : Platform::ObjectRef<Platform::GameObject> {
  using ObjectRef::ObjectRef;
};
void to_json(Platform::Json& j, const PartImageRef& ref);
void from_json(const Platform::Json& j, PartImageRef& ref);

struct LastUnlockPartInfo {
  static constexpr const char* kStoreKey = "LastUnlockPartData";

  OrganOfBody organType = OrganOfBody::Head;
  int partId = 0;
  PartImageRef part;

  // Sets the record, looks up the part's picture and stores the record.
  void SetLastPartData(OrganOfBody _organType, int _partId);
  // At start: the stored record, or Head part 0 when there is none, or it names no part or
  // a part of a locked region (one log line).
  void SetDataOnLunch();

  VELMORA_JSON_RECORD(LastUnlockPartInfo, organType, partId, part)
};

}  // namespace Velmora
