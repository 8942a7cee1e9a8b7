/*
 * Turns a text's string id into the words to show, falling back on the English kept beside the id.
 * Each tr overload starts from a Sid and asks the locale table, and find goes from a bare id back
 * to its Sid.
 */
#include "game/meta/MetaTexts.h"

#include "framework/ui/Locale.h"

namespace meta_text {

std::string tr(const Sid& sid) {
    return Vornkit::Locale::TextOr(sid.id, sid.english);
}

std::string tr(const Sid& sid, const std::string& a) {
    std::string text = tr(sid);
    // The search resumes after the inserted text, so a "{0}" inside `a` is not expanded again.
    // With "New tasks in {0}" and "5h", the match at 13 is replaced and the search goes on from
    // 15.
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + a.size()))
        text.replace(at, 3, a);
    return text;
}

std::string tr(const Sid& sid, long long a) {
    return Vornkit::Locale::CountOr(sid.id, a, sid.english, sid.englishOne);
}

// The list is kept by hand: a Sid added to the header but not here still works with tr, yet find
// returns nullptr for its id. The pointer returned is to a constant, so callers may keep it.
const Sid* find(std::string_view id) {
    // Every text above, for the layout file that names them by id.
    static constexpr const Sid* kAll[] = {
        &kTasks,         &kRoad,          &kBoxes,          &kStats,        &kDailyTasks,    &kNewTasksIn,
        &kTrophyRoad,    &kLootBoxes,     &kYourStats,      &kClose,        &kClaim,         &kClaimed,
        &kLockedRow,     &kPrev,          &kNext,           &kStars,        &kNextReward,    &kRoadLevel,
        &kRoadWins,      &kRoadNow,       &kEmptySlot,      &kStart,        &kOpen,          &kSpeedUp,
        &kReady,         &kWaiting,       &kOpensIn,        &kYouGot,       &kTaskKnockouts, &kTaskWins,
        &kTaskKicks,     &kTaskPunches,   &kTaskSkills,     &kTaskFlawless, &kCoins,         &kPunchBoosts,
        &kSkinProgress,  &kStarsReward,   &kWoodenCrate,    &kIronCrate,    &kChampionCrate, &kSupplyBox,
        &kStatLevelsWon, &kStatKnockOffs, &kStatBestStreak, &kStatKicks,    &kStatPunches,   &kStatSkills};
    for (const Sid* sid : kAll)
        if (id == sid->id) return sid;
    return nullptr;
}

} // namespace meta_text
