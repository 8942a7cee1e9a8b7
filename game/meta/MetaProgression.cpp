/*
 * Connects the fight's reports to the framework's progression parts and turns the rewards they
 * give into holdings. install() adds the parts, and startParts() loads their configuration,
 * subscribes and starts them. From then on a reported deed moves a stat, and a finished level also
 * moves the trophy road on a win and saves. The claim methods and the loot-box reward event meet
 * in credit(), which applies the item and announces it. Panels follow through the changed and
 * credited events.
 */
#include "game/meta/MetaProgression.h"

#include "framework/meta/AProgress.h"
#include "framework/meta/ATaskMaster.h"
#include "framework/meta/FLootBox.h"
#include "framework/meta/FTask.h"
#include "framework/meta/Gacha.h"
#include "framework/meta/LootBoxConfigSO.h"
#include "framework/meta/LootBoxController.h"
#include "framework/meta/Stats.h"
#include "framework/meta/TaskConfigSO.h"
#include "game/meta/GameTaskTrackers.h"
#include "game/state/Economy.h"
#include "game/state/FightReport.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace meta {

namespace {

std::string metaFile(const char* name) {
    return (engine::Resources::contentRoot() / "meta" / name).string();
}

// UID is optional, and an item without one compares unequal to every uid, so it matches no
// resource.
bool isResource(const Vornkit::Item& item, const char* uid) {
    return item.Type == "Resource" && item.UID == uid;
}

// Skin progress comes in percent and goes to the first skin not yet complete (skin 0 is always
// owned).
void addSkinProgress(int percent, int skinCount) {
    // A skin at 0.9 given 30 percent is stored as 1.0, and the part above 1 is not carried to the
    // next skin. When every skin is complete nothing is written.
    for (int skin = 1; skin < skinCount; ++skin) {
        std::string key = "Skin" + std::to_string(skin);
        float value = engine::Prefs::getFloat(key, 0.f);
        if (value >= 1.f) continue;
        engine::Prefs::setFloat(key, std::clamp(value + static_cast<float>(percent) / 100.f, 0.f, 1.f));
        return;
    }
}

} // namespace

// The parts are only added here. Loading and BeginPlay wait for start(), so a caller can subscribe
// to changed and credited before startParts() runs.
MetaProgression& MetaProgression::install(engine::GameObject& go, int skinCount) {
    MetaProgression& host = go.addComponent<MetaProgression>();
    host.skinCount_ = skinCount;
    Main = &host;
    host.tasks = &go.addComponent<Vornkit::ATaskMaster>();
    host.gacha = &go.addComponent<Vornkit::Gacha>();
    host.boxes = &go.addComponent<Vornkit::LootBoxController>();
    host.stats = &go.addComponent<Vornkit::Stats>();
    return host;
}

bool MetaProgression::contentLoaded() {
    // Stops at the first file that fails to load, so the ones after it are not tried in that call.
    return Vornkit::TaskConfigSO::LoadFile(metaFile("TaskConfigSO.json")) &&
           Vornkit::LootBoxConfigSO::LoadFile(metaFile("LootBoxConfigSO.json")) &&
           Vornkit::TrophyRoadConfig::LoadFile(metaFile("TrophyRoadConfig.json"));
}

void MetaProgression::start() {
    startParts();
}

void MetaProgression::startParts() {
    if (Vornkit::ATaskMaster* master = tasks.get()) {
        master->AllTasks = Vornkit::TaskConfigSO::LoadFile(metaFile("TaskConfigSO.json"));
        // The factory passed here supplies the trackers. Without a task configuration the master
        // is left unstarted.
        if (master->AllTasks) master->BeginPlay(std::make_shared<GameTaskFactory>());
        // The master lives on this object, so the subscription ends with it.
        master->EventTaskProgress.subscribe([this](const Vornkit::FTaskPtr&) { changed(); });
    }
    if (Vornkit::LootBoxController* b = boxes.get()) {
        // Data, GACHA and both subscriptions are in place before BeginPlay and ticking, so a box
        // event raised while the controller starts is already handled.
        b->Data = Vornkit::LootBoxConfigSO::LoadFile(metaFile("LootBoxConfigSO.json"));
        b->GACHA = gacha;
        opened_ = b->EventOnLootBoxOpenReward.subscribe(
            [this](const Vornkit::FLootBoxPtr&, int,
                   const std::shared_ptr<std::vector<Vornkit::ItemPtr>>& reward) {
                if (reward)
                    for (const Vornkit::ItemPtr& item : *reward)
                        credit(item, "box");
            });
        boxUpdate_ = b->EventOnUpdate.subscribe([this](const Vornkit::FLootBoxStorePtr&) { changed(); });
        if (b->Data) {
            b->BeginPlay();
            b->ToggleTick(true);
        }
    }
    // road stays null when its file does not load; onLevelEnded and claimRoad check for that.
    if (auto config = Vornkit::TrophyRoadConfig::LoadFile(metaFile("TrophyRoadConfig.json")))
        road = Vornkit::TrophyRoadStatics::Load(config);
    if (Vornkit::Stats* s = stats.get()) s->BeginPlay(kStatsKey);
    listenToFight();
}

void MetaProgression::listenToFight() {
    // These events belong to FightReport rather than to this object, and the lambdas hold a bare
    // this, so the four handles must be given back in onDestroy.
    knockOff_ = FightReport::enemyKnockedOff.subscribe([this] { addStat(stat::kKnockOffs, 1); });
    hit_ = FightReport::hitLanded.subscribe(
        [this](bool kick) { addStat(kick ? stat::kKicks : stat::kPunches, 1); });
    skill_ = FightReport::skillUsed.subscribe([this] { addStat(stat::kSkillsUsed, 1); });
    level_ = FightReport::levelEnded.subscribe([this](bool won, bool fell) { onLevelEnded(won, fell); });
}

void MetaProgression::onDestroy() {
    FightReport::enemyKnockedOff.unsubscribe(knockOff_);
    FightReport::hitLanded.unsubscribe(hit_);
    FightReport::skillUsed.unsubscribe(skill_);
    FightReport::levelEnded.unsubscribe(level_);
    // Progress counted since the last level end is kept too.
    if (Vornkit::ATaskMaster* master = tasks.get()) master->Save();
    if (Vornkit::Stats* s = stats.get()) s->Save();
    // Main is cleared only while it still names this host, so a host installed later keeps its
    // place.
    if (Main.get() == this) Main.reset();
}

void MetaProgression::addStat(const char* key, float delta) {
    // No Save here: onLevelEnded and onDestroy do that. The count is dropped while the stats are
    // not loaded.
    if (Vornkit::Stats* s = stats.get(); s && s->MyStats) s->MyStats->DeltaStat(key, delta);
}

void MetaProgression::onLevelEnded(bool won, bool fell) {
    if (Vornkit::Stats* s = stats.get(); s && s->MyStats) {
        if (won) {
            s->MyStats->DeltaStat(stat::kLevelsWon, 1);
            // DeltaStat returns the streak with this win included: with a streak of 3 and a best
            // of 3, it gives 4 and the best becomes 4. A loss resets the streak and leaves the
            // best alone.
            float streak = s->MyStats->DeltaStat(stat::kStreak, 1);
            if (streak > s->MyStats->GetFloat(stat::kBestStreak))
                s->MyStats->SetFloatStat(stat::kBestStreak, streak);
        } else {
            s->MyStats->SetFloatStat(stat::kStreak, 0);
        }
        s->Save();
    }
    if (won && road) road->UpdateProgress(1);
    if (Vornkit::ATaskMaster* master = tasks.get()) master->Save();
    changed();
}

bool MetaProgression::claimTask(int index) {
    Vornkit::ATaskMaster* master = tasks.get();
    if (!master) return false;
    // The task's stars go onto the task reward road inside ClaimReward; nothing else to credit.
    Vornkit::ItemPtr reward = master->ClaimReward(index);
    if (!reward) return false;
    credit(reward, "task");
    changed();
    return true;
}

std::vector<int> MetaProgression::claimableTaskRoadLevels() const {
    std::vector<int> out;
    Vornkit::ATaskMaster* master = tasks.get();
    if (!master || !master->SaveData || !master->SaveData->RewardRoad) return out;
    const Vornkit::AProgress& r = *master->SaveData->RewardRoad;
    // With ClaimedReward 2 and CurrentLevel 5 this looks at levels 3, 4 and 5; if level 4 carries
    // no reward, the result is 3 and 5.
    for (int level = r.ClaimedReward + 1; level <= r.CurrentLevel; ++level)
        if (r.GetReward(level)) out.push_back(level);
    return out;
}

bool MetaProgression::claimTaskRoad(int level) {
    std::vector<int> open = claimableTaskRoadLevels();
    // A level found in the open list also proves that the master, its save data and the road
    // exist, so the lines below use them unchecked.
    if (std::find(open.begin(), open.end(), level) == open.end()) return false;
    Vornkit::ATaskMaster* master = tasks.get();
    // The reward is fetched before the claim is recorded, and the road is saved before the item is
    // credited.
    Vornkit::ItemPtr reward = master->SaveData->RewardRoad->GetReward(level);
    master->ClaimRewardRoad(level);
    master->SaveData->RewardRoad->Save();
    credit(reward, "task road");
    changed();
    return true;
}

bool MetaProgression::claimRoad(int level) {
    Vornkit::ItemPtr reward;
    if (!road || !road->ClaimReward(level, reward)) return false;
    credit(reward, "trophy road");
    changed();
    return true;
}

void MetaProgression::boxAction(int slot) {
    // What an opened box yields arrives through the reward subscription made in startParts, not as
    // a result here.
    if (Vornkit::LootBoxController* b = boxes.get()) b->BoxAction(slot, 0);
    changed();
}

void MetaProgression::speedUpBox(int slot) {
    Vornkit::LootBoxController* b = boxes.get();
    if (!b) return;
    Vornkit::FLootBoxPtr box = b->GetMyBox(slot);
    if (Vornkit::IsEmpty(box) || box->State != Vornkit::FLootBox::EState::OPENING) return;
    // Skipping exactly the seconds left ends the timer: with 90 seconds to go, 90 are skipped.
    b->SpeedUp(slot, secondsLeft(slot));
    changed();
}

int MetaProgression::secondsLeft(int slot) const {
    Vornkit::LootBoxController* b = boxes.get();
    if (!b || !b->PlayerBoxes || slot < 0 || slot >= static_cast<int>(b->PlayerBoxes->Slots.size())) return 0;
    const Vornkit::FLootBoxPtr& box = b->PlayerBoxes->Slots[static_cast<std::size_t>(slot)];
    if (Vornkit::IsEmpty(box) || box->State != Vornkit::FLootBox::EState::OPENING || !box->OpenConditions)
        return 0;
    // The timer is brought up to date before it is read, which touches the box although this
    // method is const. MaxAmount 3600 with Amount 3000 gives 600, and an Amount past the maximum
    // gives 0.
    b->UpdateBoxTimer(box);
    return std::max(0, box->OpenConditions->MaxAmount - box->OpenConditions->Amount);
}

void MetaProgression::credit(const Vornkit::ItemPtr& item, const std::string& source) {
    if (!item || item->Amount <= 0) return;
    if (isResource(*item, "coins")) {
        Economy::main().AddMoney(item->Amount);
    } else if (isResource(*item, "punch_boost")) {
        engine::Prefs::setInt("PunchCount", engine::Prefs::getInt("PunchCount", 0) + item->Amount);
    } else if (isResource(*item, "skin_progress")) {
        addSkinProgress(item->Amount, skinCount_);
    } else if (item->Type == "LootBox") {
        Vornkit::LootBoxController* b = boxes.get();
        if (!b) return;
        // The free slot is looked up again for each box, since the one before may have taken it:
        // three boxes with one free slot means one stored and two opened at once.
        for (int i = 0; i < item->Amount; ++i)
            if (b->FreeSlotIndex() >= 0) {
                b->AddBox(item->UID.value_or(""));
            } else if (b->Data) {
                // Every slot is taken: the box opens at once rather than being lost.
                if (Vornkit::FLootBoxPtr box = b->Data->GetBox(item->UID.value_or(""))) b->OpenBox(box, 1);
            }
    } else if (isResource(*item, "task_stars")) {
        // Already on the task reward road.
    } else {
        // An unknown item is logged and leaves before credited is raised, so no screen shows it as
        // received.
        engine::log::warning("Reward " + item->ToString() + " from " + source +
                             " is not something the game gives");
        return;
    }
    engine::log::info("meta: credited " + item->ToString() + " from " + source);
    credited(item, source);
}

} // namespace meta
