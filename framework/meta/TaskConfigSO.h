#pragma once
// Daily-task configuration: prototypes, difficulty multipliers, the day blueprint, the first
// day's pack and the reward road's configuration.
#include "framework/meta/AProgress.h"
#include "framework/meta/FTask.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vornkit {

class TaskConfigSO {
  public:
    std::vector<FTaskPtr> AllTasks;
    std::shared_ptr<ProgressConfigSO> RewardRoadConfig;
    // (x, y) per difficulty value: x scales the target, y the reward; missing entries are (0, 0).
    std::vector<std::pair<float, float>> DifficultyMultipliers;
    std::vector<FTask::EDifficulty> TasksDifficultiesBlueprint;
    std::vector<std::string> FirstTasksPack;
    // Built at load.
    std::vector<FTaskPtr> AvailableTasks;
    std::map<std::string, FTaskPtr> DataTable;

    // Builds the tables; logs "Tasks config is empty!" and "Duplicated Tasks! " + UID.
    void OnLoad();
    FTaskPtr Get(std::string_view UID) const;
    std::vector<FTaskPtr> GenerateForNewUser() const;
    // Null (logged) without a blueprint.
    std::shared_ptr<std::vector<FTaskPtr>> GenerateNewTasks() const;
    // From a random available prototype.
    FTaskPtr GenerateByDifficulty(FTask::EDifficulty Difficulty, int Index) const;
    // From the prototype UID, or a random available one when it is missing.
    FTaskPtr GenerateByDifficulty(std::string_view UID, FTask::EDifficulty Difficulty, int Index) const;
    FTaskPtr GenerateNewFromProto(const FTaskPtr& Proto, FTask::EDifficulty Difficulty, int Index) const;

    // "RewardRoadConfig" is an inline object or the name of a file beside this one.
    static std::shared_ptr<TaskConfigSO> FromJson(std::string_view text, std::string& error,
                                                  const std::string& folder = "");
    static std::shared_ptr<TaskConfigSO> LoadFile(const std::string& path);

  private:
    FTaskPtr RandomAvailable() const;
};

} // namespace Vornkit
