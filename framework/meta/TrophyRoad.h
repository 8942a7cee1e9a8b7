#pragma once
// The trophy road: an endless levelled track driven by one growing number, whose level
// thresholds follow a quadratic function. Each level reached puts its reward on an unclaimed
// list; the host claims them one by one. The road saves itself after every change.
#include "framework/core/QuadraticFunction.h"
#include "framework/meta/Item.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vornkit {

struct TrophyProgress {
    int x = 0; // first trophy count of the current level
    int y = 0; // current trophy count
    int z = 0; // first trophy count of the next level
    friend bool operator==(const TrophyProgress&, const TrophyProgress&) = default;
};

class TrophyRoadConfig {
  public:
    std::string SaveKey;
    // Entry i is the reward for reaching level i.
    std::vector<ItemPtr> Rewards;
    // f(L) is the trophy count at which level L begins.
    QuadraticFunction Requirements;

    // (round(f(L)), round(f(L + 1))), halves to even.
    std::pair<int, int> GetLevelBounds(int InLevel) const;
    TrophyProgress GetLevelBoundsVec3(int InLevel) const;
    ItemPtr GetRewardForLevel(int InLevelIndex) const;

    static std::shared_ptr<TrophyRoadConfig> FromJson(std::string_view text, std::string& error);
    static std::shared_ptr<TrophyRoadConfig> LoadFile(const std::string& path);
};

class TrophyRoad {
  public:
    int CurrentLevel = 0;
    TrophyProgress CurrentProgress;
    std::vector<int> UnclaimedReward;
    std::shared_ptr<TrophyRoadConfig> MyConfig;
    // (level now, levels gained)
    engine::Event<int, int> EventOnTrophyRoadLevel;

    TrophyRoad() = default;
    // Level, progress, a copy of the unclaimed list and the configuration (no listeners).
    TrophyRoad(const TrophyRoad& InOther);
    TrophyRoad& operator=(const TrophyRoad&) = delete;

    int UpdateProgress(int InDeltaItem);
    int SetProgress(int InNewProgress);
    void Init(std::shared_ptr<TrophyRoadConfig> InConfig);
    std::vector<ItemPtr> GetUnclaimedRewards() const;
    ItemPtr GetRewardItem(int InLevelIndex) const;
    bool ClaimReward(int InLevelIndex, ItemPtr& OutReward);
    void Save() const;
    // Re-evaluates the level from the trophy count, saves, and returns the levels gained.
    int OnProgressChange();
};
using TrophyRoadPtr = std::shared_ptr<TrophyRoad>;

// {"CurrentLevel":n,"CurrentProgress":{"x":…,"y":…,"z":…},"UnclaimedReward":[…]}; "null" for none.
std::string ToRecordJson(const TrophyRoadPtr& road);
bool FromRecordJson(std::string_view text, TrophyRoadPtr& out, std::string& error);

class TrophyRoadStatics {
  public:
    static TrophyRoadPtr Load(const std::shared_ptr<TrophyRoadConfig>& InMyConfig);
    static TrophyRoadPtr New(const std::shared_ptr<TrophyRoadConfig>& InMyConfig);
    static bool IsValid(const TrophyRoad* InRoad);
    static float NormalizedProgress(const TrophyProgress& InData);
};

} // namespace Vornkit
