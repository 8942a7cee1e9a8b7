/*
 * Gives the versus screens their wording as compile-time pairs of a string id and an English text.
 * As inline constants they are one shared object across every file that includes the header, and
 * they need no start-up code.
 */
#pragma once
// The texts of the versus screens by string id, with the English text used while no language
// table is loaded (or when the table lacks the id). Numbers go into "{0}".
#include "game/menu/MenuTexts.h"

namespace versus_text {

using menu_text::Sid;

inline constexpr Sid kPressToJoin{"SID_VERSUS_PRESS_TO_JOIN", "PRESS PUNCH TO JOIN"};
inline constexpr Sid kKeysLeft{"SID_VERSUS_KEYS_LEFT", "KEYS W A S D"};
inline constexpr Sid kKeysRight{"SID_VERSUS_KEYS_RIGHT", "KEYS ARROWS"};
// The fallback keeps the marker where the number belongs: with 2 it reads GAMEPAD 2. A translation
// needs the same marker, or the number has no place to go.
inline constexpr Sid kGamepad{"SID_VERSUS_GAMEPAD", "GAMEPAD {0}"};
inline constexpr Sid kTouch{"SID_VERSUS_TOUCH", "TOUCH"};
inline constexpr Sid kBotEasy{"SID_VERSUS_BOT_EASY", "BOT EASY"};
inline constexpr Sid kBotNormal{"SID_VERSUS_BOT_NORMAL", "BOT NORMAL"};
inline constexpr Sid kBotHard{"SID_VERSUS_BOT_HARD", "BOT HARD"};
inline constexpr Sid kJoin{"SID_VERSUS_JOIN", "JOIN"};
inline constexpr Sid kTeam{"SID_VERSUS_TEAM", "TEAM"};
inline constexpr Sid kBot{"SID_VERSUS_BOT", "BOT"};
inline constexpr Sid kBack{"SID_VERSUS_BACK", "BACK"};
inline constexpr Sid kTeamsOn{"SID_VERSUS_TEAMS_ON", "TEAMS: 2 V 2"};
inline constexpr Sid kTeamsOff{"SID_VERSUS_TEAMS_OFF", "TEAMS: OFF"};
inline constexpr Sid kFight{"SID_VERSUS_FIGHT", "FIGHT!"};
// The brackets are part of the text, so a caller that adds its own would show them twice.
inline constexpr Sid kRedTeam{"SID_VERSUS_RED_TEAM", "(RED)"};
inline constexpr Sid kBlueTeam{"SID_VERSUS_BLUE_TEAM", "(BLUE)"};
inline constexpr Sid kRound{"SID_VERSUS_ROUND", "ROUND {0}"};
inline constexpr Sid kDraw{"SID_VERSUS_DRAW", "DRAW"};
// The P stands outside the marker, so only the number is filled in: 3 gives P3 WINS THE ROUND.
inline constexpr Sid kWinsRound{"SID_VERSUS_WINS_ROUND", "P{0} WINS THE ROUND"};
inline constexpr Sid kWinsMatch{"SID_VERSUS_WINS_MATCH", "P{0} WINS THE MATCH!"};
inline constexpr Sid kRematch{"SID_VERSUS_REMATCH", "REMATCH"};
inline constexpr Sid kLobby{"SID_VERSUS_LOBBY", "LOBBY"};
inline constexpr Sid kReplay{"SID_VERSUS_REPLAY", "REPLAY"};
inline constexpr Sid kReplayOf{"SID_VERSUS_REPLAY_OF", "REPLAY: ROUND {0}"};
inline constexpr Sid kSkipHint{"SID_VERSUS_SKIP_HINT", "TAP OR PRESS A KEY TO SKIP"};
inline constexpr Sid kSkill{"SID_VERSUS_SKILL", "SKILL"};

} // namespace versus_text
