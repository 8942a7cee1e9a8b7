/*
 * Restores the saved day of tasks or generates a new one, then attaches a tracker to each
 * unfinished task for which the factory supplies one. Trackers change the shared task objects
 * directly, and their progress is relayed through EventTaskProgress. ActiveTasks and Subscriptions
 * both hold the running trackers, so a tracker is started and ended through the paired Init and
 * End methods. BeginPlay has to run first, because claiming, replacing and saving do nothing
 * without SaveData.
 */
#include "framework/meta/ATaskMaster.h"

#include "framework/core/Persistence.h"
#include "platform/core/Log.h"

namespace Vornkit {

using S = FTask::EState;

FUserTasksPtr ATaskMaster::Load(const std::string& key) const {
    return Persistence::GetEncrypted<FUserTasksPtr>(key, nullptr);
}

void ATaskMaster::BeginPlay(std::shared_ptr<TaskImplementationFactory> factory) {
    Factory = std::move(factory);
    SaveData = Load(SaveKey());
    std::vector<FTaskPtr> fresh;
    bool generate = false;
    if (!SaveData) {
        if (AllTasks) fresh = AllTasks->GenerateForNewUser();
        generate = true;
    } else if (!SaveData->Valid()) {
        // The generator may return nothing; the day is then empty, which Valid refuses, so a
        // stored empty day is generated again at the next BeginPlay.
        if (AllTasks)
            if (auto tasks = AllTasks->GenerateNewTasks()) fresh = *tasks;
        generate = true;
    }
    if (generate) {
        SaveData = std::make_shared<FUserTasks>();
        SaveData->Data = std::move(fresh);
        SaveData->Created = DateTime::UtcNow();
    }
    // Must follow the choice of SaveData, which holds the road: the stored record does not carry
    // it, so it is rebuilt on each start.
    SetUpRewardRoad();
    if (!SaveData->Data.empty())
        ActiveTasks = std::make_shared<std::vector<std::shared_ptr<ATaskImplementation>>>();
    for (const FTaskPtr& task : SaveData->Data)
        InitImplementation(task);
}

void ATaskMaster::SetUpRewardRoad() {
    if (!SaveData) {
        engine::log::error("Unablt to init Reward Road for tasks!");
        return;
    }
    auto road = std::make_shared<AProgress>();
    road->Config = AllTasks ? AllTasks->RewardRoadConfig : nullptr;
    road->Init(0);
    road->Load();
    // ClaimedReward is the index of the last claimed level, -1 for none. With 5 levels, 4 + 1 == 5
    // means all are claimed and the road starts over.
    if (road->Config && road->ClaimedReward + 1 == static_cast<int>(road->Config->Levels.size())) {
        road->Init(0);
        road->ClaimedReward = -1;
    }
    SaveData->RewardRoad = road;
}

void ATaskMaster::InitImplementation(const FTaskPtr& task) {
    // A task restored as COMPLETE or REWARD_CLAIMED gets no tracker.
    if (!task || (task->State != S::NEW && task->State != S::IDLE) || !Factory) return;
    std::shared_ptr<ATaskImplementation> impl = Factory->GetImplementation(task);
    if (!impl) return;
    if (!ActiveTasks) ActiveTasks = std::make_shared<std::vector<std::shared_ptr<ATaskImplementation>>>();
    ActiveTasks->push_back(impl);
    // Set before BeginPlay, since UpdateProgress ignores reports while there is no task. The relay
    // is attached afterwards, so progress reported inside BeginPlay does not reach
    // EventTaskProgress.
    impl->CurrentTaskState = task;
    impl->BeginPlay(this);
    engine::EventHandle h =
        impl->EventOnTaskProgressChange.subscribe([this](const FTaskPtr& t) { EventTaskProgress.invoke(t); });
    Subscriptions.emplace_back(impl, h);
}

// Callers pass their own shared_ptr: a reference into Subscriptions or ActiveTasks would be
// invalidated by the erasures here.
void ATaskMaster::EndImplementation(const std::shared_ptr<ATaskImplementation>& impl) {
    impl->EndPlay();
    for (auto it = Subscriptions.begin(); it != Subscriptions.end(); ++it)
        if (it->first == impl) {
            impl->EventOnTaskProgressChange.unsubscribe(it->second);
            Subscriptions.erase(it);
            break;
        }
    if (ActiveTasks) std::erase(*ActiveTasks, impl);
}

FTaskPtr ATaskMaster::ReplaceTask(int index) {
    if (!SaveData) return nullptr;
    FTaskPtr old = SaveData->Get(index);
    if (!old) return nullptr;
    std::shared_ptr<ATaskImplementation> impl;
    if (ActiveTasks)
        for (const auto& a : *ActiveTasks)
            if (a && a->CurrentTaskState && a->CurrentTaskState->Index == old->Index) {
                impl = a;
                break;
            }
    if (impl)
        EndImplementation(impl);
    else
        engine::log::error("Unable to remove task implementatino for: " + old->ToString());
    // The old Index is handed on because Get and the tracker search above both find a task by it.
    FTaskPtr fresh = AllTasks ? AllTasks->GenerateByDifficulty(old->Difficulty, old->Index) : nullptr;
    // Without an available prototype there is nothing to put in the old task's place.
    if (!fresh) return nullptr;
    if (!SaveData->ReplaceTask(index, fresh))
        engine::log::error("Uanble to replace task! " + old->ToString());
    InitImplementation(fresh);
    Save();
    return fresh;
}

ItemPtr ATaskMaster::ClaimReward(int index) {
    if (!SaveData) return nullptr;
    FTaskPtr task = SaveData->Get(index);
    if (!task) {
        engine::log::error("Unable to claim reward on task Index: " + std::to_string(index));
        return nullptr;
    }
    if (task->State != S::COMPLETE) {
        engine::log::error(std::string("Unable to get reward! Wrong state: ") + StateName(task->State));
        return nullptr;
    }
    // Changing the state before saving makes a second claim fail the COMPLETE check.
    task->State = S::REWARD_CLAIMED;
    // The reward quantity doubles as road progress: a reward of 50 reports 50, a missing one 0.
    if (SaveData->RewardRoad) SaveData->RewardRoad->ReportProgress(task->Reward ? task->Reward->Amount : 0);
    Save();
    return task->Reward;
}

// Returns true when the road has been completed and started over; an ordinary claim returns false.
bool ATaskMaster::ClaimRewardRoad(int index) {
    if (!SaveData || !SaveData->RewardRoad) return false;
    AProgress& road = *SaveData->RewardRoad;
    road.ClaimReward(index);
    if (road.Config && road.ClaimedReward + 1 == static_cast<int>(road.Config->Levels.size())) {
        engine::log::warning("Init new reward road!");
        road.Init(0);
        road.ClaimedReward = -1;
        return true;
    }
    return false;
}

void ATaskMaster::Save() {
    if (!SaveData) return;
    Persistence::SaveEncrypted(SaveKey(), SaveData);
    if (SaveData->RewardRoad) SaveData->RewardRoad->Save();
}

void ATaskMaster::onDestroy() {
    // Iterates over a copy, because EndImplementation erases from Subscriptions.
    auto subscriptions = Subscriptions;
    for (auto& [impl, handle] : subscriptions)
        EndImplementation(impl);
}

} // namespace Vornkit
