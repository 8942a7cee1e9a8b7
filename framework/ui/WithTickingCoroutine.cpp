/*
 * Runs TickRoutine repeatedly in a coroutine after an initial delay, started and stopped through
 * one toggle.
 */
#include "framework/ui/WithTickingCoroutine.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

void WithTickingCoroutine::ToggleTickCoroutine(bool bRun, float InitialDelayInSec) {
    InitialDelayTimeInSec = InitialDelayInSec;
    if (bRun) {
        // Both are checked because the flag can outlast a coroutine that was ended elsewhere.
        if (hasRoutine_ && TickCoroutineHandle.isRunning()) {
            engine::log::error("Coroutine is already running!");
            return;
        }
        TickDelta = TickDeltaTimeInSec;
        bTickCoroutineIsRunning = true;
        hasRoutine_ = true;
        TickCoroutineHandle = startCoroutine(TickLoop());
    } else if (hasRoutine_) {
        bTickCoroutineIsRunning = false;
        TickCoroutineHandle.stop();
        TickCoroutineHandle = {};
        hasRoutine_ = false;
    }
}

engine::Task<> WithTickingCoroutine::TickLoop() {
    co_await engine::waitSeconds(InitialDelayTimeInSec);
    // With a delay of 2 and a step of 1, ticks come at about 2, 3 and 4 s. TickDelta is read again
    // on each pass.
    while (bTickCoroutineIsRunning) {
        TickRoutine();
        co_await engine::waitSeconds(TickDelta);
    }
    hasRoutine_ = false;
    TickCoroutineHandle = {};
}

} // namespace Vornkit
