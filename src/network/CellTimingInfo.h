// One connection entry of a node's stored record: the partner node and the phase
// clock's value when the connection was made.
#pragma once

#include "platform/JsonRecord.h"

#include "core/OrganOfBody.h"

namespace Velmora {

struct CellTimingInfo {
  int uniqueId = 0;
  float timeRef = 0;
  OrganOfBody nodePlace = OrganOfBody::None;

  bool operator==(const CellTimingInfo&) const = default;

  VELMORA_JSON_RECORD(CellTimingInfo, uniqueId, timeRef, nodePlace)
};

}  // namespace Velmora
