#pragma once
// Base of the game-specific task trackers, and the factory that makes them from a task's
// ImplUID. A tracker subscribes to the game events it counts and reports them with
// UpdateProgress.
#include "framework/meta/FTask.h"
#include "platform/core/Event.h"

#include <memory>

namespace Vornkit {

class ATaskMaster;

class ATaskImplementation {
  public:
    virtual ~ATaskImplementation() = default;

    // The task it advances, shared with the master's day.
    FTaskPtr CurrentTaskState;
    ATaskMaster* MyMaster = nullptr;
    engine::Event<const FTaskPtr&> EventOnTaskProgressChange;

    virtual void BeginPlay(ATaskMaster* Master);
    virtual void EndPlay();
    // Counts progress while the task is NEW, IDLE or COMPLETE.
    virtual void UpdateProgress(int Delta);
    // Where a tracker (un)subscribes to the game events it counts; nothing here.
    virtual void ToggleSubscriptionToEvents(bool bSubscribe) {}
};

class TaskImplementationFactory {
  public:
    virtual ~TaskImplementationFactory() = default;
    // The framework makes no trackers.
    virtual std::shared_ptr<ATaskImplementation> GetImplementation(const FTaskPtr& InitialState) {
        return nullptr;
    }
};

} // namespace Vornkit
