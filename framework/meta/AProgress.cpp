/*
 * Keeps a running total, the level it has reached, an interval item and a claimed-reward mark in
 * step with a configuration. Config must be set before Init, which takes the starting total and
 * derives the record keys that Save and Load need. ReportProgress then adds to the total and
 * raises the event on every call, whether or not the level changed. The interval's Amount and
 * MaxAmount carry level thresholds, not the running total.
 */
#include "framework/meta/AProgress.h"

#include "framework/core/Persistence.h"
#include "framework/meta/ConfigJson.h"
#include "framework/meta/ItemJson.h"
#include "platform/core/Log.h"

namespace Vornkit {

// Scans for the first threshold above progress; the level is the one before it. With thresholds 0,
// 100 and 250, a progress of 120 stops at 250 and returns level 1 with bounds 100 and 250. At 250
// or more the scan runs out, so nextRequired keeps NoNextThreshold.
int ProgressConfigSO::GetLevel(int progress, int& currentRequired, int& nextRequired) const {
    currentRequired = 0;
    nextRequired = NoNextThreshold;
    if (Levels.empty()) return -1;
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (progress < Levels[i].Required) {
            nextRequired = Levels[i].Required;
            return static_cast<int>(i) - 1;
        }
        currentRequired = Levels[i].Required;
    }
    return static_cast<int>(Levels.size()) - 1;
}

std::optional<std::pair<int, int>> ProgressConfigSO::GetExpValesForLevel(int level) const {
    // The last level has no pair because no threshold follows it, so callers must handle an empty
    // result there as well as for level -1.
    if (level < 0 || level + 1 >= static_cast<int>(Levels.size())) return std::nullopt;
    return std::pair{Levels[static_cast<std::size_t>(level)].Required,
                     Levels[static_cast<std::size_t>(level) + 1].Required};
}

ItemPtr ProgressConfigSO::GetReward(int index) const {
    // Returning null for an index outside the list lets the reward loops pass any level and simply
    // skip what is missing.
    if (index < 0 || index >= static_cast<int>(Levels.size())) return nullptr;
    return Levels[static_cast<std::size_t>(index)].Reward;
}

std::shared_ptr<ProgressConfigSO> ProgressConfigSO::FromJson(std::string_view text, std::string& error) {
    return json::parseConfig<ProgressConfigSO>(text, error, [](const json::Json& j) {
        auto so = std::make_shared<ProgressConfigSO>();
        json::read(j, "Key", so->Key);
        json::read(j, "ProgressItem", so->ProgressItem);
        // Entries must be listed with Required ascending, since GetLevel stops at the first one
        // above the total.
        json::readList(j, "Levels", so->Levels, [](const json::Json& e) {
            ProgressLevel l;
            json::read(e, "Required", l.Required);
            json::read(e, "Reward", l.Reward);
            return l;
        });
        return so;
    });
}

std::shared_ptr<ProgressConfigSO> ProgressConfigSO::LoadFile(const std::string& path) {
    return json::loadConfigFile<ProgressConfigSO>(path);
}

void AProgress::Init(int amount) {
    CurrentInterval = Item::Copy(Config ? Config->ProgressItem : nullptr);
    // GetLevel demands these two outputs, but the interval is filled from GetExpValesForLevel
    // instead.
    int current = 0, next = 0;
    CurrentLevel = Config ? Config->GetLevel(amount, current, next) : -1;
    if (Config)
        if (auto bounds = Config->GetExpValesForLevel(CurrentLevel)) {
            CurrentInterval->Amount = bounds->first;
            CurrentInterval->MaxAmount = bounds->second;
        }
    CurrentAmount = amount;
    // A Key of "XP" gives "XP_Progress", "XP_Level" and "XP_RwdIndex". With an empty Key the names
    // are left as they were, and Save and Load refuse to run while they are empty.
    if (Config && !Config->Key.empty()) {
        KeyProgress = Config->Key + "_Progress";
        KeyLevel = Config->Key + "_Level";
        KeyClaimedRewardIndex = Config->Key + "_RwdIndex";
    }
}

int AProgress::ReportProgress(int delta) {
    CurrentAmount += delta;
    int current = 0, next = ProgressConfigSO::NoNextThreshold;
    int level = Config ? Config->GetLevel(CurrentAmount, current, next) : -1;
    int deltaLevel = level - CurrentLevel;
    std::shared_ptr<std::vector<ItemPtr>> rewards;
    // Level and interval move only on a rise. The bounds come from GetLevel, so reaching the last
    // level still works, with NoNextThreshold as MaxAmount.
    if (deltaLevel > 0) {
        if (!CurrentInterval) CurrentInterval = Item::Copy(Config ? Config->ProgressItem : nullptr);
        CurrentInterval->Amount = current;
        CurrentInterval->MaxAmount = next;
        rewards = std::make_shared<std::vector<ItemPtr>>();
        // Stops short of the level just reached: going from level 0 to 3 collects the rewards of 1
        // and 2, and gaining a single level gives an empty list.
        for (int l = CurrentLevel + 1; l <= CurrentLevel + deltaLevel - 1; ++l)
            if (ItemPtr r = GetReward(l)) rewards->push_back(r);
        CurrentLevel = level;
    }
    EventOnProgressChange.invoke(CurrentInterval, CurrentAmount, CurrentLevel, deltaLevel, rewards);
    return deltaLevel;
}

void AProgress::SetLevel(int level) {
    CurrentLevel = level;
    auto bounds = Config ? Config->GetExpValesForLevel(level) : std::nullopt;
    if (!bounds) {
        engine::log::error("Something went wrong here!");
        return;
    }
    // Bounds exist only when Config does, so it can be dereferenced here.
    if (!CurrentInterval) CurrentInterval = Item::Copy(Config->ProgressItem);
    CurrentInterval->Amount = bounds->first;
    CurrentInterval->MaxAmount = bounds->second;
}

void AProgress::ClaimReward(int index) {
    // A single high-water mark, so it never moves back: claiming 1 after 3 changes nothing.
    if (index > ClaimedReward) ClaimedReward = index;
}

ItemPtr AProgress::GetReward(int level) const {
    return Config ? Config->GetReward(level) : nullptr;
}

std::shared_ptr<std::vector<ItemPtr>> AProgress::GetUnclaimedRewards() const {
    if (ClaimedReward >= CurrentLevel) return nullptr;
    auto out = std::make_shared<std::vector<ItemPtr>>();
    for (int l = ClaimedReward; l <= CurrentLevel - 1; ++l)
        if (ItemPtr r = GetReward(l)) out->push_back(r);
    return out;
}

void AProgress::Save() const {
    if (KeyProgress.empty() || KeyLevel.empty()) {
        engine::log::error("Empty save keys! Check progress config!");
        return;
    }
    Persistence::SaveEncrypted(KeyProgress, CurrentAmount);
    Persistence::SaveEncrypted(KeyLevel, CurrentLevel);
    Persistence::SaveEncrypted(KeyClaimedRewardIndex, ClaimedReward);
}

void AProgress::Load() {
    if (KeyProgress.empty() || KeyLevel.empty()) {
        engine::log::error("Empty save keys! Check progress config!");
        return;
    }
    // The level is read from its own record, not worked out from the total. The fallback of -1
    // matches the field's initial value, meaning nothing claimed yet.
    CurrentAmount = Persistence::GetEncrypted(KeyProgress, 0);
    CurrentLevel = Persistence::GetEncrypted(KeyLevel, 0);
    ClaimedReward = Persistence::GetEncrypted(KeyClaimedRewardIndex, -1);
    auto bounds = Config ? Config->GetExpValesForLevel(CurrentLevel) : std::nullopt;
    if (!bounds) {
        engine::log::error(
            "Unable to initialize AProgress from save data!  Amount: " + std::to_string(CurrentAmount) +
            "  Level: " + std::to_string(CurrentLevel) + "  ClaimedReward: " + std::to_string(ClaimedReward));
        return;
    }
    if (!CurrentInterval) CurrentInterval = Item::Copy(Config->ProgressItem);
    CurrentInterval->Amount = bounds->first;
    CurrentInterval->MaxAmount = bounds->second;
}

} // namespace Vornkit
