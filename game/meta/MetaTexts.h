#pragma once
// The texts of the tasks, road, boxes and stats screens by string id, with the English text
// used when the loaded table lacks the id. Numbers go into "{0}" and "{1}".
#include <string>
#include <string_view>

namespace meta_text {

struct Sid {
    const char* id;
    const char* english;
    const char* englishOne = nullptr; // the English text for a count of one, where it differs
};

inline constexpr Sid kTasks{"SID_META_TASKS", "TASKS"};
inline constexpr Sid kRoad{"SID_META_ROAD", "ROAD"};
inline constexpr Sid kBoxes{"SID_META_BOXES", "BOXES"};
inline constexpr Sid kStats{"SID_META_STATS", "STATS"};
inline constexpr Sid kDailyTasks{"SID_META_DAILY_TASKS", "DAILY TASKS"};
inline constexpr Sid kNewTasksIn{"SID_META_NEW_TASKS_IN", "New tasks in {0}"};
inline constexpr Sid kTrophyRoad{"SID_META_TROPHY_ROAD", "TROPHY ROAD"};
inline constexpr Sid kLootBoxes{"SID_META_LOOT_BOXES", "LOOT BOXES"};
inline constexpr Sid kYourStats{"SID_META_YOUR_STATS", "YOUR STATS"};
inline constexpr Sid kClose{"SID_META_CLOSE", "CLOSE"};
inline constexpr Sid kClaim{"SID_META_CLAIM", "CLAIM"};
inline constexpr Sid kClaimed{"SID_META_CLAIMED", "CLAIMED"};
inline constexpr Sid kLockedRow{"SID_META_LOCKED", "LOCKED"};
inline constexpr Sid kPrev{"SID_META_PREV", "PREV"};
inline constexpr Sid kNext{"SID_META_NEXT", "NEXT"};
inline constexpr Sid kStars{"SID_META_STARS", "Stars: {0}"};
inline constexpr Sid kNextReward{"SID_META_NEXT_REWARD", "Next: {0}"};
inline constexpr Sid kRoadLevel{"SID_META_ROAD_LEVEL", "LEVEL {0}"};
inline constexpr Sid kRoadWins{"SID_META_ROAD_WINS", "at {0} wins", "at {0} win"};
inline constexpr Sid kRoadNow{"SID_META_ROAD_NOW", "Wins: {0}"};
inline constexpr Sid kEmptySlot{"SID_META_EMPTY_SLOT", "EMPTY SLOT"};
inline constexpr Sid kStart{"SID_META_START", "START"};
inline constexpr Sid kOpen{"SID_META_OPEN", "OPEN"};
inline constexpr Sid kSpeedUp{"SID_META_SPEED_UP", "SPEED UP"};
inline constexpr Sid kReady{"SID_META_READY", "READY!"};
inline constexpr Sid kWaiting{"SID_META_WAITING", "WAITING"};
inline constexpr Sid kOpensIn{"SID_META_OPENS_IN", "Opens in {0}"};
inline constexpr Sid kYouGot{"SID_META_YOU_GOT", "You got:"};

// Task kinds by the task's UID.
inline constexpr Sid kTaskKnockouts{"SID_META_TASK_KNOCKOUTS", "Knock enemies off the arena"};
inline constexpr Sid kTaskWins{"SID_META_TASK_WINS", "Win levels"};
inline constexpr Sid kTaskKicks{"SID_META_TASK_KICKS", "Land kicks"};
inline constexpr Sid kTaskPunches{"SID_META_TASK_PUNCHES", "Land punches"};
inline constexpr Sid kTaskSkills{"SID_META_TASK_SKILLS", "Use your skill"};
inline constexpr Sid kTaskFlawless{"SID_META_TASK_FLAWLESS", "Win a level without falling"};

// Rewards by item.
inline constexpr Sid kCoins{"SID_META_COINS", "+{0} coins", "+{0} coin"};
inline constexpr Sid kPunchBoosts{"SID_META_PUNCH_BOOSTS", "+{0} punch boosts", "+{0} punch boost"};
inline constexpr Sid kSkinProgress{"SID_META_SKIN_PROGRESS", "+{0}% skin progress"};
inline constexpr Sid kStarsReward{"SID_META_STARS_REWARD", "+{0} stars", "+{0} star"};
inline constexpr Sid kWoodenCrate{"SID_META_WOODEN_CRATE", "Wooden crate"};
inline constexpr Sid kIronCrate{"SID_META_IRON_CRATE", "Iron crate"};
inline constexpr Sid kChampionCrate{"SID_META_CHAMPION_CRATE", "Champion crate"};
inline constexpr Sid kSupplyBox{"SID_META_SUPPLY_BOX", "Daily supply"};

// Stats lines.
inline constexpr Sid kStatLevelsWon{"SID_META_STAT_LEVELS_WON", "Levels won"};
inline constexpr Sid kStatKnockOffs{"SID_META_STAT_KNOCKOFFS", "Enemies knocked off"};
inline constexpr Sid kStatBestStreak{"SID_META_STAT_BEST_STREAK", "Best win streak"};
inline constexpr Sid kStatKicks{"SID_META_STAT_KICKS", "Kicks landed"};
inline constexpr Sid kStatPunches{"SID_META_STAT_PUNCHES", "Punches landed"};
inline constexpr Sid kStatSkills{"SID_META_STAT_SKILLS", "Skills used"};

// The loaded table's text for `sid`, else its English text.
std::string tr(const Sid& sid);
// `sid`'s text for a count of `a`, in the plural form the language gives that count.
std::string tr(const Sid& sid, long long a);
// `sid`'s text with "{0}" replaced by `a`.
std::string tr(const Sid& sid, const std::string& a);

// The text with string id `id` (as a layout file names it), or nullptr when these screens have none.
const Sid* find(std::string_view id);

} // namespace meta_text
