#pragma once
// One daily task (also the prototype form) and the player's day of tasks.
#include "framework/core/DateTime.h"
#include "framework/meta/Item.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vornkit {

class AProgress;

struct FTask;
using FTaskPtr = std::shared_ptr<FTask>;

struct FTask {
    // In a prototype, DISABLED means never offered.
    enum class EState { DISABLED = 0, NEW = 1, IDLE = 2, COMPLETE = 3, REWARD_CLAIMED = 4 };
    enum class EDifficulty { EASY = 0, MEDIUM = 1, HARD = 2, VERY_HARD = 3 };

    // Position key within the day's list (assigned at generation).
    int Index = 0;
    std::string UID;
    // Key by which the factory chooses the tracker.
    std::string ImplUID;
    EState State = EState::DISABLED;
    EDifficulty Difficulty = EDifficulty::EASY;
    // Amount = progress so far, MaxAmount = target; in a prototype the range of targets.
    ItemPtr Progress;
    // The reward; in a prototype the range of reward quantities.
    ItemPtr Reward;

    // All fields, with fresh copies of Progress and Reward (an absent one becomes empty).
    static FTaskPtr Copy(const FTask& Other);
    bool IsValid() const { return !UID.empty() && Progress != nullptr; }
    std::string ToString() const;
};

const char* StateName(FTask::EState state);

struct FUserTasks {
    std::vector<FTaskPtr> Data;
    // UTC moment the list was generated.
    DateTime Created;
    // The reward road; stores itself under its own keys, not part of this record.
    std::shared_ptr<AProgress> RewardRoad;

    // The first task whose Index matches.
    FTaskPtr Get(int Index) const;
    bool ReplaceTask(int Index, const FTaskPtr& NewTask);
    // False once the UTC date has moved past the day of Created, or for a damaged list.
    bool Valid() const;
};
using FUserTasksPtr = std::shared_ptr<FUserTasks>;

// {"Data":[task…],"Created":"…Z"}; "null" for none.
std::string ToRecordJson(const FUserTasksPtr& tasks);
bool FromRecordJson(std::string_view text, FUserTasksPtr& out, std::string& error);

} // namespace Vornkit
