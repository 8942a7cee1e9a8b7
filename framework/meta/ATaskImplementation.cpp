/*
 * Switches a tracker's event subscriptions on at BeginPlay and off at EndPlay, and turns each
 * reported count into task progress, completion and a change event.
 */
#include "framework/meta/ATaskImplementation.h"

#include "platform/core/Log.h"

namespace Vornkit {

void ATaskImplementation::BeginPlay(ATaskMaster* master) {
    MyMaster = master;
    ToggleSubscriptionToEvents(true);
}

void ATaskImplementation::EndPlay() {
    ToggleSubscriptionToEvents(false);
}

void ATaskImplementation::UpdateProgress(int delta) {
    FTask* task = CurrentTaskState.get();
    if (!task || !task->Progress) return;
    using S = FTask::EState;
    if (task->State != S::NEW && task->State != S::IDLE && task->State != S::COMPLETE) return;
    if (delta < 0) engine::log::error("Negative progress? Is it right?");
    task->Progress->Amount += delta;
    // Amount is not capped at the target: 4 of 5 plus 3 gives 7 and COMPLETE, and later counts
    // still add and notify.
    if (task->Progress->Amount >= task->Progress->MaxAmount) task->State = S::COMPLETE;
    EventOnTaskProgressChange.invoke(CurrentTaskState);
}

} // namespace Vornkit
