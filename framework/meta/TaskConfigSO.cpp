/*
 * Reads the task configuration from JSON and turns its prototypes into playable tasks. FromJson
 * fills the lists and then calls OnLoad, which derives the lookup table and the pool of available
 * prototypes that generation draws from. Both batch generators go through a GenerateByDifficulty
 * overload to pick a prototype, and GenerateNewFromProto then rolls concrete numbers from its
 * ranges. The generating methods are const and hand out copies, so one configuration can serve
 * repeated batches.
 */
#include "framework/meta/TaskConfigSO.h"

#include "framework/core/Utils.h"
#include "framework/meta/ConfigJson.h"
#include "framework/meta/ItemJson.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <filesystem>

namespace Vornkit {

namespace json {
// Element reader that FromJson passes to readList for "AllTasks".
FTaskPtr readTask(const Json& j);
}

void TaskConfigSO::OnLoad() {
    // Both derived tables are emptied first, so a repeated call rebuilds them instead of adding to
    // old entries.
    AvailableTasks.clear();
    DataTable.clear();
    if (AllTasks.empty()) {
        engine::log::error("Tasks config is empty!");
        return;
    }
    for (const FTaskPtr& proto : AllTasks) {
        if (!proto) continue;
        // The first prototype with a given UID keeps its place in the table; a later one is logged
        // and not stored there.
        if (DataTable.contains(proto->UID))
            engine::log::error("Duplicated Tasks! " + proto->UID);
        else
            DataTable.emplace(proto->UID, proto);
        // DISABLED prototypes stay out of the random pool but can still be found by UID through
        // Get.
        if (proto->State != FTask::EState::DISABLED) AvailableTasks.push_back(proto);
    }
}

FTaskPtr TaskConfigSO::Get(std::string_view uid) const {
    auto it = DataTable.find(std::string(uid));
    return it == DataTable.end() ? nullptr : it->second;
}

FTaskPtr TaskConfigSO::RandomAvailable() const {
    return ExtensionMethods::Random(AvailableTasks);
}

std::vector<FTaskPtr> TaskConfigSO::GenerateForNewUser() const {
    std::vector<FTaskPtr> out;
    int index = 0;
    for (const std::string& uid : FirstTasksPack) {
        // A UID that Get does not know still yields a task, because this overload falls back to a
        // random available prototype.
        if (FTaskPtr task = GenerateByDifficulty(uid, FTask::EDifficulty::EASY, index)) out.push_back(task);
        // The index counts positions in the pack, so it advances even when no task came out.
        ++index;
    }
    return out;
}

std::shared_ptr<std::vector<FTaskPtr>> TaskConfigSO::GenerateNewTasks() const {
    if (TasksDifficultiesBlueprint.empty()) {
        engine::log::error("Unable to generate new tasks!");
        // Null means there is no blueprint; a blueprint whose entries yield no task gives an empty
        // list instead.
        return nullptr;
    }
    auto out = std::make_shared<std::vector<FTaskPtr>>();
    int index = 0;
    for (FTask::EDifficulty difficulty : TasksDifficultiesBlueprint) {
        if (FTaskPtr task = GenerateByDifficulty(difficulty, index)) out->push_back(task);
        ++index;
    }
    return out;
}

FTaskPtr TaskConfigSO::GenerateByDifficulty(FTask::EDifficulty difficulty, int index) const {
    FTaskPtr proto = RandomAvailable();
    if (!proto) return nullptr;
    return GenerateNewFromProto(proto, difficulty, index);
}

FTaskPtr TaskConfigSO::GenerateByDifficulty(std::string_view uid, FTask::EDifficulty difficulty,
                                            int index) const {
    FTaskPtr proto = Get(uid);
    if (!proto) proto = RandomAvailable();
    if (!proto) return nullptr;
    return GenerateNewFromProto(proto, difficulty, index);
}

FTaskPtr TaskConfigSO::GenerateNewFromProto(const FTaskPtr& proto, FTask::EDifficulty difficulty,
                                            int index) const {
    if (!proto) {
        engine::log::error("Unable to generate task!");
        return nullptr;
    }
    // The enum value is the position in DifficultyMultipliers, so the order of that list matters.
    std::pair<float, float> m =
        ExtensionMethods::GetSafe(DifficultyMultipliers, static_cast<int>(difficulty));
    ItemPtr progressRange = Item::Copy(proto->Progress);
    ItemPtr rewardRange = Item::Copy(proto->Reward);
    int p = engine::Random::range(progressRange->Amount, progressRange->MaxAmount);
    // With a multiplier of 1.5 and a roll of 10 the target is 15. The floor of 1 keeps a zero
    // multiplier or a zero roll from producing a task with no target.
    int target = std::max(1, RoundToInt(static_cast<double>(m.first * static_cast<float>(p))));
    int q = engine::Random::range(rewardRange->Amount, rewardRange->MaxAmount);
    int reward = std::max(1, RoundToInt(static_cast<double>(m.second * static_cast<float>(q))));

    // The edits below rely on the copy having its own Progress and Reward; shared items would
    // overwrite the prototype's ranges for later rolls.
    FTaskPtr task = FTask::Copy(*proto);
    task->Progress->Amount = 0;
    task->Progress->MaxAmount = target;
    // Equal Amount and MaxAmount turn the reward range into one fixed value.
    task->Reward->Amount = reward;
    task->Reward->MaxAmount = reward;
    task->State = FTask::EState::NEW;
    task->Difficulty = difficulty;
    task->Index = index;
    return task;
}

std::shared_ptr<TaskConfigSO> TaskConfigSO::FromJson(std::string_view text, std::string& error,
                                                     const std::string& folder) {
    return json::parseConfig<TaskConfigSO>(text, error, [&](const json::Json& j) {
        auto so = std::make_shared<TaskConfigSO>();
        json::readList(j, "AllTasks", so->AllTasks, json::readTask);
        if (const json::Json* r = json::member(j, "RewardRoadConfig")) {
            if (r->is_string()) {
                // A relative name is resolved against folder, while an absolute path replaces it.
                std::filesystem::path path = std::filesystem::path(folder) / r->get<std::string>();
                so->RewardRoadConfig = ProgressConfigSO::LoadFile(path.string());
                if (!so->RewardRoadConfig) json::fail("RewardRoadConfig: cannot load " + path.string());
            } else if (!r->is_null()) {
                std::string inner;
                so->RewardRoadConfig = ProgressConfigSO::FromJson(json::dump(*r), inner);
                if (!so->RewardRoadConfig) json::fail("RewardRoadConfig: " + inner);
            }
        }
        json::readList(j, "DifficultyMultipliers", so->DifficultyMultipliers, [](const json::Json& e) {
            std::pair<float, float> m{0.f, 0.f};
            json::read(e, "x", m.first);
            json::read(e, "y", m.second);
            return m;
        });
        json::readList(j, "TasksDifficultiesBlueprint", so->TasksDifficultiesBlueprint,
                       [](const json::Json& e) {
                           int v = json::toInt(e, "TasksDifficultiesBlueprint");
                           // Checked before the cast, since the value later serves as an index
                           // into the multipliers.
                           if (v < 0 || v > 3)
                               json::fail("Unknown difficulty in 'TasksDifficultiesBlueprint'.");
                           return static_cast<FTask::EDifficulty>(v);
                       });
        json::readList(j, "FirstTasksPack", so->FirstTasksPack,
                       [](const json::Json& e) { return json::toString(e, "FirstTasksPack"); });
        // Has to follow the reading of AllTasks, from which the tables are built.
        so->OnLoad();
        return so;
    });
}

std::shared_ptr<TaskConfigSO> TaskConfigSO::LoadFile(const std::string& path) {
    return json::loadConfigFile<TaskConfigSO>(path);
}

} // namespace Vornkit
