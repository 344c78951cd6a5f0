/*
 * Checks how analytics event ids are joined from a name and up to three values, and which ids the
 * level, part and tutorial events send to a recorder that stands in for the sink.
 */
#include "core/EventManager.h"

#include <gtest/gtest.h>

#include "core/Constants.h"
#include "platform/Analytics.h"

using Velmora::EventManager;
using Velmora::OrganOfBody;

TEST(EventManager, BuildsIdsFromTheValuesThatArePresent) {
  struct Case {
    const char* name;
    const char* v1;
    const char* v2;
    const char* v3;
    const char* id;
  };
  // Empty values at the end add nothing, but one before a present value keeps its colon, so "d" in
  // third place gives "a:::d" and positions stay readable.
  const Case cases[] = {
      {"a", "", "", "", "a"},
      {"a", "b", "", "", "a:b"},
      {"a", "", "b", "", "a::b"},
      {"a", "b", "c", "", "a:b:c"},
      {"a", "", "", "d", "a:::d"},
      {"a", "b", "c", "d", "a:b:c:d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EventManager::BuildEventId(c.name, c.v1, c.v2, c.v3), c.id);
  }
}

TEST(EventManager, SendsTheGamesEventsToTheAnalyticsSink) {
  Velmora::Platform::Analytics::ScopedRecorder recorder;
  EventManager::LevelUpEvent("7");
  EventManager::PartUnlockEvent(OrganOfBody::LeftHand, 3);
  EventManager::PartUnlockEvent(OrganOfBody::RightLeg, 0);
  EventManager::FTUEEvent(Velmora::Constants::FTUE_CLAIM_START);
  EXPECT_EQ(recorder.Events(),
            (std::vector<std::string>{"game_play:level_up:7", "game_play:part_unlock:lefthand:3",
                                      "game_play:part_unlock:rightleg:0",
                                      "ftue:ftue_claimt_start"}));
}
