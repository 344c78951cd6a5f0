// Fixed words of the design-event ids.
#pragma once

namespace Velmora::Constants {

// Holds the texts that design-event ids are built from. EventManager puts GAME_PLAY or FTUE first
// in an id and LEVELUP or PART_UNLOCK second, so a level-up can go out as "game_play:level_up:4".
// FTUEEvent places its argument right behind FTUE: FTUE_CLAIM_COMPLETE gives
// "ftue:ftue_claim_complete". A ":" inside a word would read as one more part.
inline constexpr const char* GAME_PLAY = "game_play";
inline constexpr const char* LEVELUP = "level_up";
inline constexpr const char* PART_UNLOCK = "part_unlock";
inline constexpr const char* FTUE = "ftue";
inline constexpr const char* FTUE_LINE_CONNECT = "ftue_line_connect_start";
inline constexpr const char* FTUE_LINE_CONNECT_COMPLETE = "ftue_line_connect_complete";
inline constexpr const char* FTUE_TAP_ON_NODE_START = "ftue_tap_on_node_start";
inline constexpr const char* FTUE_TAP_ON_NODE_COMPLETE = "ftue_tap_on_node_complete";
inline constexpr const char* FTUE_UPGRADE_NODE_START = "ftue_node_upgrade_start";
inline constexpr const char* FTUE_UPGRADE_NODE_COMPLETE = "ftue_node_upgrade_complete";
inline constexpr const char* FTUE_PART_UNLOCK_START = "ftue_part_unlock_start";
inline constexpr const char* FTUE_PART_UNLOCK_COMPLETE = "ftue_part_unlock_complete";
inline constexpr const char* FTUE_CLAIM_START = "ftue_claimt_start";  // the id is sent spelled so
inline constexpr const char* FTUE_CLAIM_COMPLETE = "ftue_claim_complete";

}  // namespace Velmora::Constants
