/*
 * Turns what the fight reports into daily-task progress. The factory maps a task's ImplUID to a
 * Deed and hands back a tracker tied to that task; once switched on, the tracker listens to the
 * one report that carries its deed and calls UpdateProgress(1) for each match.
 */
#include "game/meta/GameTaskTrackers.h"

#include "framework/meta/FTask.h"
#include "game/state/FightReport.h"

#include <array>
#include <utility>

namespace meta {

namespace {
constexpr std::array<std::pair<const char*, Deed>, 6> kDeeds{{
    {"EnemyKnockedOff", Deed::KnockOff},
    {"LevelWon", Deed::LevelWon},
    {"KickLanded", Deed::Kick},
    {"PunchLanded", Deed::Punch},
    {"SkillUsed", Deed::SkillUsed},
    {"FlawlessWin", Deed::FlawlessWin},
}};
} // namespace

bool deedFor(const std::string& implUid, Deed& out) {
    for (const auto& [uid, deed] : kDeeds)
        if (implUid == uid) {
            out = deed;
            return true;
        }
    return false;
}

// Dropping the old subscription first keeps a repeated call with true from counting each deed
// twice.
void DeedTracker::ToggleSubscriptionToEvents(bool on) {
    unsubscribe();
    if (on) subscribe();
}

void DeedTracker::subscribe() {
    switch (deed_) {
    case Deed::KnockOff:
        knockOff_ = FightReport::enemyKnockedOff.subscribe([this] { UpdateProgress(1); });
        break;
    case Deed::Kick:
    case Deed::Punch:
        hit_ = FightReport::hitLanded.subscribe([this](bool kick) {
            if (kick == (deed_ == Deed::Kick)) UpdateProgress(1);
        });
        break;
    case Deed::SkillUsed:
        skill_ = FightReport::skillUsed.subscribe([this] { UpdateProgress(1); });
        break;
    case Deed::LevelWon:
    case Deed::FlawlessWin:
        level_ = FightReport::levelEnded.subscribe([this](bool won, bool fell) {
            // LevelWon counts a win with or without a fall, while FlawlessWin needs fell to be
            // false. A lost level counts for neither.
            if (won && (deed_ == Deed::LevelWon || !fell)) UpdateProgress(1);
        });
        break;
    }
}

void DeedTracker::unsubscribe() {
    // A zero handle means not subscribed, so this can run again, as it does from the destructor.
    if (knockOff_) FightReport::enemyKnockedOff.unsubscribe(knockOff_);
    if (hit_) FightReport::hitLanded.unsubscribe(hit_);
    if (skill_) FightReport::skillUsed.unsubscribe(skill_);
    if (level_) FightReport::levelEnded.unsubscribe(level_);
    knockOff_ = hit_ = skill_ = level_ = 0;
}

std::shared_ptr<Vornkit::ATaskImplementation>
GameTaskFactory::GetImplementation(const Vornkit::FTaskPtr& task) {
    Deed deed;
    if (!task || !deedFor(task->ImplUID, deed)) return nullptr;
    auto tracker = std::make_shared<DeedTracker>(deed);
    tracker->CurrentTaskState = task;
    return tracker;
}

} // namespace meta
