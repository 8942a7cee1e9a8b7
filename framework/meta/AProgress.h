#pragma once
// A levelled progress counter: a running total measured against level thresholds, each level
// with a reward. Stored as three scrambled integer records under the configuration's key.
#include "framework/meta/Item.h"
#include "platform/core/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vornkit {

struct ProgressLevel {
    int Required = 0; // the total at which the level is reached
    ItemPtr Reward;
};

class ProgressConfigSO {
  public:
    // Prefix of the three stored records; empty means the counter cannot be stored.
    std::string Key;
    // What is counted (its Type and UID).
    ItemPtr ProgressItem;
    // Ascending thresholds.
    std::vector<ProgressLevel> Levels;

    static constexpr int NoNextThreshold = 999999999;

    // The highest level whose threshold Progress has reached (−1 below the first).
    int GetLevel(int CurrentProgress, int& CurrentRequired, int& NextRequired) const;
    // (Levels[Level].Required, Levels[Level + 1].Required), or nothing.
    std::optional<std::pair<int, int>> GetExpValesForLevel(int Level) const;
    ItemPtr GetReward(int LevelIndex) const;

    static std::shared_ptr<ProgressConfigSO> FromJson(std::string_view text, std::string& error);
    static std::shared_ptr<ProgressConfigSO> LoadFile(const std::string& path);
};

class AProgress {
  public:
    using Level = ProgressLevel;

    std::shared_ptr<ProgressConfigSO> Config;
    int CurrentAmount = 0;
    int CurrentLevel = 0;
    ItemPtr CurrentInterval;
    int ClaimedReward = -1;
    std::string KeyProgress, KeyLevel, KeyClaimedRewardIndex;
    // (interval, total, level, levels gained, rewards of the levels passed over or null)
    engine::Event<const ItemPtr&, int, int, int, const std::shared_ptr<std::vector<ItemPtr>>&>
        EventOnProgressChange;

    void Init(int Amount);
    int ReportProgress(int DeltaProgress);
    void SetLevel(int NewLevel);
    void ClaimReward(int RewardIndex);
    ItemPtr GetReward(int Level) const;
    std::shared_ptr<std::vector<ItemPtr>> GetUnclaimedRewards() const;
    void Save() const;
    void Load();
};

} // namespace Vornkit
