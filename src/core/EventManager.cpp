/*
 * Turns game events into ids and hands them to the analytics client. The event-specific methods
 * choose the fixed words and go through SendDesignEvent, which sends what BuildEventId returns. No
 * state is kept between calls.
 */
#include "core/EventManager.h"

#include "core/Constants.h"
#include "platform/Analytics.h"

namespace Velmora {

std::string EventManager::BuildEventId(std::string_view eventName, std::string_view p1,
                                       std::string_view p2, std::string_view p3) {
  std::string id(eventName);
  auto append = [&id](std::string_view part) {
    id += ':';
    id += part;
  };
  // The last value that isn't empty decides how many parts are written: "e" with "x", "" and "z"
  // gives "e:x::z", so "z" keeps its position.
  if (p3.empty()) {
    if (p2.empty()) {
      if (!p1.empty()) append(p1);
    } else {
      append(p1);
      append(p2);
    }
  } else {
    append(p1);
    append(p2);
    append(p3);
  }
  return id;
}

void EventManager::SendDesignEvent(std::string_view eventName, std::string_view p1,
                                   std::string_view p2, std::string_view p3) {
  Platform::Analytics::SendDesignEvent(BuildEventId(eventName, p1, p2, p3));
}

void EventManager::LevelUpEvent(std::string_view param1) {
  SendDesignEvent(Constants::GAME_PLAY, Constants::LEVELUP, param1, "");
}

void EventManager::PartUnlockEvent(OrganOfBody place, int level) {
  SendDesignEvent(Constants::GAME_PLAY, Constants::PART_UNLOCK, OrganEventName(place),
                  std::to_string(level));
}

void EventManager::FTUEEvent(std::string_view param1) {
  SendDesignEvent(Constants::FTUE, param1, "", "");
}

}  // namespace Velmora
