#pragma once
// The menu's texts by string id, with the English text used while no language table is loaded
// (or when the table lacks the id). Numbers go into "{0}".
#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace menu_text {

struct Sid {
    const char* id;
    const char* english;
    const char* englishOne = nullptr; // the English text for a count of one, where it differs
};

inline constexpr Sid kForRounds{"SID_MENU_FOR_ROUNDS", "FOR {0} ROUNDS", "FOR {0} ROUND"};
inline constexpr Sid kRemaining{"SID_MENU_REMAINING", "REMAINING {0} LEVELS", "REMAINING {0} LEVEL"};
inline constexpr Sid kLvl{"SID_MENU_LVL", " LVL"};
inline constexpr Sid kMax{"SID_MENU_MAX", "MAX"};
inline constexpr Sid kPower{"SID_MENU_POWER", "POWER"};
inline constexpr Sid kDefence{"SID_MENU_DEFENCE", "DEFENCE"};
inline constexpr Sid kPlay{"SID_MENU_PLAY", "PLAY"};
inline constexpr Sid kVersus{"SID_MENU_VERSUS", "VERSUS"};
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
inline constexpr Sid kSound{"SID_MENU_SOUND", "SND"};
inline constexpr Sid kVibration{"SID_MENU_VIBRATION", "VIB"};
inline constexpr Sid kLanguage{"SID_MENU_LANGUAGE", "LANGUAGE"};
inline constexpr Sid kAd{"SID_MENU_AD", "AD"};
inline constexpr Sid kSuperSkill{"SID_MENU_SUPER_SKILL", "SUPER SKILL"};
// The fight's screens.
inline constexpr Sid kPunch{"SID_FIGHT_PUNCH", "PUNCH"};
inline constexpr Sid kRun{"SID_FIGHT_RUN", "RUN"};
inline constexpr Sid kLevelNumber{"SID_FIGHT_LEVEL", "LEVEL {0}"};
inline constexpr Sid kRevive{"SID_FIGHT_REVIVE", "REVIVE?"};
inline constexpr Sid kWatchAd{"SID_FIGHT_WATCH_AD", "WATCH AD"};
inline constexpr Sid kLevelComplete{"SID_FIGHT_LEVEL_COMPLETE", "LEVEL COMPLETE!"};
inline constexpr Sid kLevelFailed{"SID_FIGHT_LEVEL_FAILED", "LEVEL FAILED"};
inline constexpr Sid kClaim{"SID_FIGHT_CLAIM", "CLAIM"};
inline constexpr Sid kNoThanks{"SID_FIGHT_NO_THANKS", "No, thanks"};
inline constexpr Sid kAdvertisement{"SID_FIGHT_ADVERTISEMENT", "ADVERTISEMENT"};
inline constexpr Sid kPaused{"SID_PAUSED", "PAUSED — tap to go on"};
inline constexpr Sid kQuitTitle{"SID_MENU_QUIT_TITLE", "Quit Tumblefist?"};
inline constexpr Sid kQuit{"SID_MENU_QUIT", "QUIT"};
inline constexpr Sid kStay{"SID_MENU_STAY", "STAY"};
inline constexpr Sid kHowToPlay{
    "SID_MENU_HOW_TO_PLAY",
    "HOW TO PLAY"
    "\\NMove with the joystick and knock every enemy off the arena; do not fall off yourself."
    "\\NPUNCH throws a blow when you let go of it: get close first."
    "\\NEvery hit that lands fills the PUNCH bar and the RAGE gauge: the fuller they are, the harder you "
    "hit, "
    "and kicks come by themselves."
    "\\NHold RUN to sprint (no punches while running)."
    "\\NThe round button is your skill: tap it when it is full. AD on it: watch an advertisement to unlock "
    "it."};
inline constexpr Sid kRateTitle{"SID_RATE_US_TITLE", "Enjoying Tumblefist?"};
inline constexpr Sid kRate{"SID_RATE_US_YES", "RATE"};
inline constexpr Sid kLater{"SID_RATE_US_NO", "LATER"};
// The boot screen. The game's name is the same in every language.
inline constexpr Sid kGameTitle{"SID_GAME_TITLE", "TUMBLEFIST"};
inline constexpr Sid kLoading{"SID_LOADING", "Loading..."};
// The skill button, its pop-up and the rage gauge.
inline constexpr Sid kSkillUnlocked{"SID_SKILL_UNLOCKED", "SKILL UNLOCKED!"};
inline constexpr Sid kUseIt{"SID_SKILL_USE_IT", "USE IT"};
inline constexpr Sid kRage{"SID_FIGHT_RAGE", "RAGE"};

// The loaded table's text for `sid`, else its English text; "\N" becomes a line break.
std::string tr(const Sid& sid);
// `pattern` with "{0}" replaced by `value`.
std::string format(std::string pattern, long long value);
// The text for a count of `value`, in the plural form the language gives that count.
std::string tr(const Sid& sid, long long value);

// Keeps `text` showing `sid` in the player's language (see Vornkit::LocalisedLabel).
void bind(engine::Text& text, const Sid& sid);

// The text with string id `id` (as a layout file names it), or nullptr when the game has none.
const Sid* find(std::string_view id);
// Keeps `text` showing the text with string id `id`; false (and `text` left alone) when there is none.
bool bind(engine::Text& text, std::string_view id);

} // namespace menu_text
