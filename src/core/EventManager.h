// Design events for the analytics client: a category and up to three values joined by ":".
#pragma once

#include <string>
#include <string_view>

#include "core/OrganOfBody.h"

namespace Velmora {

class EventManager {
 public:
  // The id as sent; later values stay even when earlier ones are empty ("a::b").
  static std::string BuildEventId(std::string_view eventName, std::string_view parameterValue1,
                                  std::string_view parameterValue2,
                                  std::string_view parameterValue3);
  static void SendDesignEvent(std::string_view eventName, std::string_view parameterValue1 = {},
                              std::string_view parameterValue2 = {},
                              std::string_view parameterValue3 = {});
  static void LevelUpEvent(std::string_view param1);
  static void PartUnlockEvent(OrganOfBody place, int level);
  static void FTUEEvent(std::string_view param1);
};

}  // namespace Velmora
