#pragma once
// The daily-task master: each UTC day a short list of tasks generated from the configuration,
// trackers made by the host's factory, rewards handed back on claim, and a reward road (a
// levelled counter) advanced by claimed rewards. Nothing happens until the host calls BeginPlay.
#include "framework/core/AManager.h"
#include "framework/meta/ATaskImplementation.h"
#include "framework/meta/TaskConfigSO.h"

#include <memory>
#include <string>
#include <vector>

namespace Vornkit {

class ATaskMaster : public AManager<ATaskMaster> {
  public:
    std::shared_ptr<TaskConfigSO> AllTasks;
    FUserTasksPtr SaveData;
    std::shared_ptr<std::vector<std::shared_ptr<ATaskImplementation>>> ActiveTasks;
    std::shared_ptr<TaskImplementationFactory> Factory;
    engine::Event<const FTaskPtr&> EventTaskProgress;

    virtual std::string SaveKey() const { return "TaskMasterSaveKey"; }
    virtual void BeginPlay(std::shared_ptr<TaskImplementationFactory> FactoryToSet);
    // A new task in place of the one with that Index; null when there is none.
    virtual FTaskPtr ReplaceTask(int Index);
    // The reward of a COMPLETE task, for the caller to credit; null otherwise.
    virtual ItemPtr ClaimReward(int TaskIndex);
    virtual void Save();
    bool ClaimRewardRoad(int Index);
    FUserTasksPtr Load(const std::string& Key) const;

    void onDestroy() override;

  private:
    void SetUpRewardRoad();
    void InitImplementation(const FTaskPtr& task);
    void EndImplementation(const std::shared_ptr<ATaskImplementation>& impl);
    std::vector<std::pair<std::shared_ptr<ATaskImplementation>, engine::EventHandle>> Subscriptions;
};

} // namespace Vornkit
