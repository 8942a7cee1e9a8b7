#pragma once
// The menu's texts by string id, with the English text used while no language table is loaded
// (or when the table lacks the id). Numbers go into "{0}".
#include <string>

namespace menu_text {

struct Sid {
    const char* id;
    const char* english;
};

inline constexpr Sid kForRounds{"SID_MENU_FOR_ROUNDS", "FOR {0} ROUNDS"};
inline constexpr Sid kRemaining{"SID_MENU_REMAINING", "REMAINING {0} LEVELS"};
inline constexpr Sid kLvl{"SID_MENU_LVL", " LVL"};
inline constexpr Sid kMax{"SID_MENU_MAX", "MAX"};
inline constexpr Sid kPower{"SID_MENU_POWER", "POWER"};
inline constexpr Sid kDefence{"SID_MENU_DEFENCE", "DEFENCE"};
inline constexpr Sid kPlay{"SID_MENU_PLAY", "PLAY"};
inline constexpr Sid kTapToStart{"SID_MENU_TAP_TO_START", "TAP TO START"};
inline constexpr Sid kPunchTutor{"SID_MENU_PUNCH_TUTOR",
                                 "HOLD PUNCH TO CHARGE, RELEASE TO HIT!\\NTap to go on"};
inline constexpr Sid kBoss{"SID_MENU_BOSS", "BOSS LEVEL"};
inline constexpr Sid kUnlock{"SID_MENU_UNLOCK", "UNLOCK"};
inline constexpr Sid kSkip{"SID_MENU_SKIP", "SKIP"};
inline constexpr Sid kUnlockSkill{"SID_MENU_UNLOCK_SKILL", "UNLOCK SKILL"};
inline constexpr Sid kPunchBoost{"SID_MENU_PUNCH_BOOST", "PUNCH BOOST"};
inline constexpr Sid kPrivacy{"SID_MENU_PRIVACY", "Privacy"};
inline constexpr Sid kLocked{"SID_MENU_LOCKED", "LOCKED"};
inline constexpr Sid kPunchCharge{"SID_FIGHT_PUNCH_CHARGE", "PUNCH"};
inline constexpr Sid kSelectorMoney{"SID_MENU_SELECTOR_MONEY", "+{0}"};

// The loaded table's text for `sid`, else its English text; "\N" becomes a line break.
std::string tr(const Sid& sid);
// `pattern` with "{0}" replaced by `value`.
std::string format(std::string pattern, long long value);
inline std::string tr(const Sid& sid, long long value) {
    return format(tr(sid), value);
}

} // namespace menu_text
